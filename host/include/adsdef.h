/// \file
/// Result buffers and the editor's result and type codes.
#pragma once
#include "adesk.h"

#define RTNORM 5100   ///< normal: the call did what was asked
#define RTNONE 5000   ///< Return alone was typed
#define RTERROR -5001 ///< the call failed (a bad argument, an unknown variable, no such set)
#define RTCAN -5002   ///< cancelled (Ctrl-C, or the script's input ended)
#define RTREJ -5003   ///< refused (given by no call of this host)
#define RTFAIL -5004  ///< the link to the host failed (given by no call of this host)
#define RTKWORD -5005 ///< a keyword was typed (given by no call of this host: acedGetKword gives RTNORM)

#define RTREAL 5001    ///< a real, in resval.rreal
#define RTPOINT 5002   ///< a 2D point, in resval.rpoint
#define RTSHORT 5003   ///< a 16-bit integer, in resval.rint
#define RTANG 5004     ///< an angle, in resval.rreal
#define RTSTR 5005     ///< a string, in resval.rstring (released with the chain by acutRelRb)
#define RTENAME 5006   ///< an entity name, in resval.rlname
#define RTPICKS 5007   ///< a selection-set name, in resval.rlname
#define RTORINT 5008   ///< an orientation, in resval.rreal
#define RT3DPOINT 5009 ///< a 3D point, in resval.rpoint
#define RTLONG 5010    ///< a 32-bit integer, in resval.rlong
#define RTLB 5016      ///< the start of a list
#define RTLE 5017      ///< the end of a list

/// An entity or selection-set name: two 32-bit words.
typedef Adesk::Int32 ads_name[2];
/// A point as three doubles.
typedef double ads_point[3];

/// The value of a result-buffer record; restype says which member holds it.
union ads_u_val {
  double rreal;               ///< RTREAL, RTANG, RTORINT
  double rpoint[3];           ///< RTPOINT, RT3DPOINT
  Adesk::Int16 rint;          ///< RTSHORT
  char* rstring;              ///< RTSTR and the other text codes: a malloc'd string the chain owns
  Adesk::Int32 rlname[2];     ///< RTENAME, RTPICKS
  Adesk::Int32 rlong;         ///< RTLONG
};

/// One record of a result-buffer chain (made by acutNewRb, released by acutRelRb).
struct resbuf {
  struct resbuf* rbnext;    ///< the next record, or null at the end of the chain
  Adesk::Int16 restype;     ///< the type code (RTSHORT, RTSTR, ...) or group code
  union ads_u_val resval;   ///< the value
};

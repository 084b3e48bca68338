// Result buffers and the editor's result and type codes.
#pragma once
#include "adesk.h"

#define RTNORM 5100   // normal
#define RTNONE 5000   // Return alone
#define RTERROR -5001
#define RTCAN -5002   // cancelled
#define RTREJ -5003   // refused
#define RTFAIL -5004
#define RTKWORD -5005

#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTLB 5016
#define RTLE 5017

typedef Adesk::Int32 ads_name[2];  // an entity or selection-set name: two 32-bit words
typedef double ads_point[3];

union ads_u_val {
  double rreal;
  double rpoint[3];
  Adesk::Int16 rint;
  char* rstring;
  Adesk::Int32 rlname[2];
  Adesk::Int32 rlong;
};

// One record of a result-buffer chain.
struct resbuf {
  struct resbuf* rbnext;
  Adesk::Int16 restype;
  union ads_u_val resval;
};

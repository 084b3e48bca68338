/// \file
/// Output on the command line and result-buffer storage.
#pragma once
#include "adsdef.h"

/// printf-style output of any length on the command line (the transcript).
/// \return the number of bytes written.
int acutPrintf(const char* format, ...);
/// A new record of the type, zeroed, with no next record; released with acutRelRb.
/// \return the record, or null when no memory is left.
/// \handout
/// \faultable{acutNewRb}
struct resbuf* acutNewRb(int type);
/// Releases a whole chain: each record and, for a type that holds text, its string
/// (which must be a malloc'd string, or one the host put there). A null chain is RTNORM.
/// \return RTNORM; RTERROR when a record is not one the host handed out or was
///         released already (a contract violation; the chain is not followed past it).
/// \par Rule
/// Each allocation goes back its own way: a record given to `free` instead is a
/// contract violation (\ruletable, case `misuse/rules: a result buffer freed with
/// free`). A string that cannot be the module's allocation (a literal, a static or
/// stack buffer, lent text, a number's bits) is reported and not freed (case
/// `misuse/handout: a literal in a result buffer`).
int acutRelRb(struct resbuf* rb);

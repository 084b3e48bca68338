/// \file
/// The editor: system variables, prompts, alerts, selection sets and output.
/// Every prompt reads the next line of the script, or of the terminal; a script that
/// ends, or Ctrl-C, cancels it (RTCAN). Each call below can be made to give a chosen
/// status with `--fault NAME=STATUS` (`cadhost --help-faults`).
#pragma once
#include "acadstrc.h"
#include "adsdef.h"
#include "dbid.h"

/// Fills result with the working drawing's variable sym: a number as RTSHORT in
/// resval.rint, a text as RTSTR in resval.rstring, a copy that the caller gives back
/// with `free` (or with the chain, by acutRelRb). The one variable is TILEMODE.
/// \return RTNORM; RTERROR for a null argument or an unknown variable.
/// \handout
int acedGetVar(const char* sym, struct resbuf* result);
/// Sets the working drawing's variable sym: a number from RTSHORT, or RTLONG within
/// 16 bits; a text from RTSTR.
/// \return RTNORM; RTERROR for a null argument, an unknown variable, a value of
///         another type or out of range, text that is not UTF-8 (a contract
///         violation) or a change while the drawing is saved (a contract violation).
/// \par Rule
/// A text of `acedSetVar` is UTF-8 and nothing changes the drawing while it is saved
/// (\ruletable: "a setter takes only what the drawing file can hold", "nothing changes
/// the drawing while it is saved").
int acedSetVar(const char* sym, const struct resbuf* value);
/// A modal message box: the text is shown on the transcript as "[alert] TEXT".
/// \return RTNORM.
int acedAlert(const char* string);
/// Reads a text answer of at most 132 characters into result (room for 133 bytes).
/// cronly 0: a blank ends the answer like Return (the rest of the line is dropped);
/// else blanks belong to it.
/// \return RTNORM; RTCAN when cancelled (result empty); RTERROR for a null result.
int acedGetString(int cronly, const char* prompt, char* result);
/// Sets up the keywords (blank-separated) of the next acedGetKword; bit 1 of val
/// (the value 1) refuses Return alone there.
/// \return RTNORM.
int acedInitGet(int val, const char* kwl);
/// Reads a keyword of the list set up by acedInitGet, without case (a start that
/// only one keyword has picks it), and gives it spelled as in the list; another
/// answer asks again ("Invalid option keyword."). The keywords are used up by this call.
/// \return RTNORM; RTNONE for Return alone; RTCAN when cancelled; RTERROR for a null result.
int acedGetKword(const char* prompt, char* result);

/// Makes a selection set. With no mode string (str null or empty) it prompts
/// "Select objects: " for lines of handles of the current space's entities (or ALL)
/// until an empty line; a
/// command registered with ACRX_CMD::kUsePickSet takes the selection made before it
/// started, once. The other arguments are not used.
/// \return RTNORM and the set's name in ss; RTCAN when cancelled; RTERROR for a mode
///         string, a null ss, no working drawing or nothing selected.
/// \handout
int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter,
              ads_name ss);
/// Frees a selection set that acedSSGet made.
/// \return RTNORM; RTERROR for a name that is no live set (a contract violation:
///         not handed out, or freed already).
int acedSSFree(const ads_name ss);
/// The number of entities in the set.
/// \return RTNORM; RTERROR for no such set or a null len.
int acedSSLength(const ads_name ss, Adesk::Int32* len);
/// The selection information list of entity i: a chain (RTLB, RTSHORT 0, RTENAME
/// the entity name, RTSHORT 0, RTLE) that the caller releases with acutRelRb; the
/// third record holds the entity name.
/// \return RTNORM; RTERROR for no such set, an index out of range, a null rbpp or no memory.
/// \handout
int acedSSNameX(struct resbuf** rbpp, const ads_name ss, const Adesk::Int32 i);

/// The id of the working drawing's object that an entity name names.
/// \return eOk; eInvalidInput for a null name; eNullObjectId for the null name;
///         eNoDatabase with no working drawing; eUnknownHandle when it names no object.
/// \faultable{acdbGetObjectId}
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
/// The entity name of an id: its handle in two 32-bit words.
/// \return eOk; eNullObjectId for the null id.
Acad::ErrorStatus acdbGetAdsName(ads_name objName, AcDbObjectId objId);

// The editor: system variables, prompts, alerts, selection sets and output.
#pragma once
#include "acadstrc.h"
#include "adsdef.h"
#include "dbid.h"

// Fills result with the variable's value (RTSHORT values in resval.rint).
int acedGetVar(const char* sym, struct resbuf* result);
int acedSetVar(const char* sym, const struct resbuf* value);
// A modal message box.
int acedAlert(const char* string);
// Reads a text answer of at most 132 characters. cronly 0: a blank ends the answer
// like Return; else blanks belong to it. RTNORM, or RTCAN when cancelled.
int acedGetString(int cronly, const char* prompt, char* result);
// Sets up the keywords (blank-separated) of the next acedGetKword.
int acedInitGet(int val, const char* kwl);
// Reads a keyword of the list set up by acedInitGet, spelled as in the list.
// RTNORM, RTNONE for Return alone, RTCAN when cancelled.
int acedGetKword(const char* prompt, char* result);

// Selection sets; each one made is freed with acedSSFree.
int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter,
              ads_name ss);
int acedSSFree(const ads_name ss);
int acedSSLength(const ads_name ss, Adesk::Int32* len);
// The selection information list of entity i: a chain released with acutRelRb
// whose third record (RTENAME) holds the entity name.
int acedSSNameX(struct resbuf** rbpp, const ads_name ss, const Adesk::Int32 i);

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
Acad::ErrorStatus acdbGetAdsName(ads_name objName, AcDbObjectId objId);

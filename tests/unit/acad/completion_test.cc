// Tab completion: what a typed word becomes among command names and keywords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/command_stack.h"
#include "acad/completion.h"
#include "rxregsvc.h"

namespace {

using Words = std::vector<std::string>;

// One row of the table: word, candidates and ignoreCase go into complete, text and matches are
// what must come out, and what is shown when a check fails. text is the word after completion,
// matches the sorted candidates that begin with it.
struct CompletionCase {
  const char* what;
  std::string word;
  Words candidates;
  std::string text;
  Words matches;
  bool ignoreCase = true;  // false: file names, as spelled
};

// Empty because the rows need no set-up; it only ties the row type to the tests.
class CompletionTable : public ::testing::TestWithParam<CompletionCase> {};

// The word grows to the longest beginning its matches share, in their spelling: "as" meets
// Assembly and Assign and becomes "Ass". When they agree no further than the word, it stays as
// typed, so "ass" is not turned into "Ass".
TEST_P(CompletionTable, CompletesAsFarAsTheMatchesAgree) {
  const CompletionCase& c = GetParam();
  hostacad::Completion got = hostacad::complete(c.word, c.candidates, c.ignoreCase);
  EXPECT_EQ(got.text, c.text) << c.what;
  EXPECT_EQ(got.matches, c.matches) << c.what;
}

const Words kKeywords = {"Assembly", "Assign", "Select", "Exit"};
// CLEAN is a whole name and also begins two others, and the list is out of order so that the
// sorting shows.
const Words kCommands = {"CLEANNAME", "CLEAN", "CLEANPROXIES", "TRACELIFT"};

// When case is ignored, names differing only in case count as one and the first spelling stays:
// "tracelift" wins over the later "TRACELIFT". With ignoreCase false both would remain, as
// pLan.json and plan.json do. By bytes "Banana" would come before "apple", since capitals have the
// lower codes.
INSTANTIATE_TEST_SUITE_P(
    Words, CompletionTable,
    ::testing::Values(
        CompletionCase{"one match, in its spelling", "se", kKeywords, "Select", {"Select"}},
        CompletionCase{
            "matches agree beyond the word", "as", kKeywords, "Ass", {"Assembly", "Assign"}},
        CompletionCase{"matches agree no further: the word as typed",
                       "ass",
                       kKeywords,
                       "ass",
                       {"Assembly", "Assign"}},
        CompletionCase{"no match", "q", kKeywords, "q", {}},
        CompletionCase{"an empty word: every candidate", "", {"b", "A"}, "", {"A", "b"}},
        CompletionCase{"a whole name that begins others",
                       "clean",
                       kCommands,
                       "clean",
                       {"CLEAN", "CLEANNAME", "CLEANPROXIES"}},
        CompletionCase{"sorted ignoring case, each name once",
                       "t",
                       {"tracelift", "TRACELIFT", "Tm"},
                       "t",
                       {"Tm", "tracelift"}},
        CompletionCase{
            "case of the typed word ignored", "TRA", kCommands, "TRACELIFT", {"TRACELIFT"}},
        CompletionCase{"sorted as the host compares names, not by their bytes",
                       "",
                       {"Banana", "apple"},
                       "",
                       {"apple", "Banana"}},
        CompletionCase{"file names as spelled: case counts",
                       "Pl",
                       {"plan.json", "Plot.json", "Plan.json"},
                       "Pl",
                       {"Plan.json", "Plot.json"},
                       false},
        CompletionCase{"file names that differ in case only are two",
                       "p",
                       {"pLan.json", "plan.json"},
                       "p",
                       {"pLan.json", "plan.json"},
                       false}));

void command() {}

AcEdCommandStack* stack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// The typed word goes to commandCandidates as well as to complete, because a leading underscore
// changes which names are offered: they then carry the underscore themselves and TCLOCAL drops
// out. TCSAME, whose global and local names are equal, is listed once.
TEST(CommandCandidates, BuiltInsAndRegisteredNamesGlobalOnlyAfterUnderscore) {
  ASSERT_EQ(stack()->addCommand("T_COMPLETE", "TCGLOBAL", "TCLOCAL", 0, command), Acad::eOk);
  ASSERT_EQ(stack()->addCommand("T_COMPLETE", "TCSAME", "TCSAME", 0, command), Acad::eOk);
  hostacad::Completion all = hostacad::complete("tc", hostacad::commandCandidates("tc"));
  EXPECT_EQ(all.matches, (Words{"TCGLOBAL", "TCLOCAL", "TCSAME"}));
  hostacad::Completion global = hostacad::complete("_tc", hostacad::commandCandidates("_tc"));
  EXPECT_EQ(global.matches, (Words{"_TCGLOBAL", "_TCSAME"}));
  hostacad::Completion builtIn = hostacad::complete("sa", hostacad::commandCandidates("sa"));
  // Only the text is checked, so SAVE may be the sole match or the beginning that several longer
  // names share.
  EXPECT_EQ(builtIn.text, "SAVE");
  hostacad::Completion removed;
  // Removing the group takes both commands away, which shows that candidates follow the stack's
  // present state and leaves no test names behind for later tests.
  stack()->removeGroup("T_COMPLETE");
  removed = hostacad::complete("tc", hostacad::commandCandidates("tc"));
  EXPECT_TRUE(removed.matches.empty());
}

}  // namespace

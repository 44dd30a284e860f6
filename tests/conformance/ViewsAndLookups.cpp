/*
 * Checks what a host does with contact views, the current lookup and saved lookup files, and with
 * commands and the open state of its database. The tests act as the program through application()
 * and database(), act as the user through host(), and read the outcome from host().shown(). The
 * current lookup links the parts: setLookup or a view's CreateLookup sets it, SaveCurrentLookup
 * writes it to a file, and LoadLookUpQuery restricts a contact table to that file's contacts. A
 * view keeps the order given, while a table keeps its own.
 */
#include "HostConformance.h"

#include "host/Fields.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using host::Fault;

const std::string Tab = "Sales/Opportunities";

struct ShowCase {
    std::string name;
    std::string ids; // concatenated, as CreateLookup takes them
    Ids shown;
    friend void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }
};

class ShowContacts : public HostConformance, public testing::WithParamInterface<ShowCase> {};

// A new contact view shows exactly the contacts given, in that order, and they become the current
// lookup; the text handed over by reference comes back unchanged.
TEST_P(ShowContacts, InTheOrderGiven)
{
    const ShowCase& c = GetParam();
    start();
    const auto view = application()->Views()->Create("CV", 1);
    // A created view is listed at once, with no active tab and no contacts, before any lookup is
    // given to it.
    EXPECT_EQ(host().shown().views, (std::vector<ShownView>{{"CV", std::nullopt, {}}}));
    // A copy, because the case is const and CreateLookup takes a string it could write to; c.ids
    // stays as the value to compare with.
    std::string ids = c.ids;
    view->CreateLookup(ids);
    EXPECT_EQ(ids, c.ids);
    view->SetActiveTab(Tab);

    const Shown shown = host().shown();
    EXPECT_EQ(shown.views, (std::vector<ShownView>{{"CV", Tab, c.shown}}));
    EXPECT_EQ(shown.currentLookup, c.shown);
}

// The contact table's order is Z, A, M, B, so the first case would fail if the view were sorted
// that way. Its 36 characters split into three IDs of 12.
INSTANTIATE_TEST_SUITE_P(
    Sample, ShowContacts,
    testing::Values(ShowCase{"not_in_table_order", "MMMMMM000003BBBBBB000004ZZZZZZ000001",
                             {"MMMMMM000003", "BBBBBB000004", "ZZZZZZ000001"}},
                    ShowCase{"one_contact", "AAAAAA000002", {"AAAAAA000002"}},
                    ShowCase{"all_contacts_backwards",
                             "BBBBBB000004MMMMMM000003AAAAAA000002ZZZZZZ000001",
                             {"BBBBBB000004", "MMMMMM000003", "AAAAAA000002", "ZZZZZZ000001"}},
                    ShowCase{"no_contacts", "", {}}),
    caseName<ShowCase>);

struct BadIdsCase {
    std::string name;
    std::string ids;
    std::string mentions;
    // Whether the host names an ID it refuses (Fault::Kind::Refused), which the program tells as
    // a view left empty; a text that is no list of IDs is any other fault.
    bool namesAnId;
    friend void PrintTo(const BadIdsCase& c, std::ostream* out) { *out << c.name; }
};

class BadContactIds : public HostConformance, public testing::WithParamInterface<BadIdsCase> {};

// A refused ID string leaves the view empty and the current lookup as it was.
TEST_P(BadContactIds, AreRefused)
{
    const BadIdsCase& c = GetParam();
    start();
    // A lookup that none of the cases contains in full, so that one wrongly replaced or emptied by
    // the refused call would show.
    host().setLookup({"BBBBBB000004"});
    const auto view = application()->Views()->Create("CV", 1);
    std::string ids = c.ids;
    EXPECT_TRUE(fails(Fault::HostCallFailed, c.mentions, [&] { view->CreateLookup(ids); }));
    // The call is made a second time because the check above compares the fault's code and text,
    // while kind() has to be read from the caught fault itself.
    try {
        view->CreateLookup(ids);
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind() == Fault::Kind::Refused, c.namesAnId);
    }
    const Shown shown = host().shown();
    ASSERT_EQ(shown.views.size(), 1u);
    EXPECT_TRUE(shown.views[0].contacts.empty());
    EXPECT_EQ(shown.currentLookup, Ids{"BBBBBB000004"});
}

// The length is judged before the IDs: 18 characters are refused although the first 12 name a
// known contact. After that the first offending position decides. In M, Z, Z, M the third ID is
// the first to repeat an earlier one, so Z is reported and not M. An unknown ID at the front is
// likewise reported before a later repeat.
INSTANTIATE_TEST_SUITE_P(
    Sample, BadContactIds,
    testing::Values(
        BadIdsCase{"13_characters", "ZZZZZZ000001Z", "multiple of 12", false},
        BadIdsCase{"11_characters", "ZZZZZZ00000", "multiple of 12", false},
        BadIdsCase{"one_and_a_half_IDs", "ZZZZZZ000001AAAAAA", "multiple of 12", false},
        BadIdsCase{"unknown_ID", "ZZZZZZ000001XXXXXX000001", "XXXXXX000001", true},
        BadIdsCase{"other_case", "zzzzzz000001", "zzzzzz000001", true},
        BadIdsCase{"repeated_ID", "AAAAAA000002ZZZZZZ000001AAAAAA000002", "twice", true},
        BadIdsCase{"first_unknown_in_the_order_given",
                   "ZZZZZZ000001YYYYYY000009AAAAAA000002BBBBBB000000",
                   "Unknown contact ID \"YYYYYY000009\"", true},
        BadIdsCase{"first_repeat_in_the_order_given",
                   "MMMMMM000003ZZZZZZ000001ZZZZZZ000001MMMMMM000003",
                   "\"ZZZZZZ000001\" occurs twice", true},
        BadIdsCase{"unknown_before_a_repeat", "QQQQQQ000009AAAAAA000002AAAAAA000002",
                   "Unknown contact ID \"QQQQQQ000009\"", true}),
    caseName<BadIdsCase>);

struct ViewTypeCase {
    std::string name;
    std::string type;
    std::int16_t option;
    friend void PrintTo(const ViewTypeCase& c, std::ostream* out) { *out << c.name; }
};

class ViewType : public HostConformance, public testing::WithParamInterface<ViewTypeCase> {};

TEST_P(ViewType, OnlyContactViewsExist)
{
    const ViewTypeCase& c = GetParam();
    start();
    const auto views = application()->Views();
    EXPECT_TRUE(fails(Fault::HostCallFailed, "", [&] { views->Create(c.type, c.option); }));
    EXPECT_TRUE(host().shown().views.empty());
    // A refused Create must leave no trace, and a valid one must still work on the same views
    // object, giving exactly one view.
    views->Create("CV", 1);
    EXPECT_EQ(host().shown().views.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sample, ViewType,
                         testing::Values(ViewTypeCase{"CV_2", "CV", 2}, ViewTypeCase{"CV_0", "CV", 0},
                                         ViewTypeCase{"lower_case", "cv", 1},
                                         ViewTypeCase{"other_type", "SV", 1},
                                         ViewTypeCase{"empty", "", 1}),
                         caseName<ViewTypeCase>);

struct SavedLookupCase {
    std::string name;
    // Without a value setLookup is not called and the host's initial lookup counts; an empty Ids
    // sets a lookup with no contacts.
    std::optional<Ids> lookup; // set by the user; nothing: all contacts
    // Likewise an empty string still creates a view and empties the current lookup, whereas no
    // value creates no view.
    std::optional<std::string> shownIds; // then shown in a view by the program, if given
    Ids loaded;                          // in the contact table's order
    friend void PrintTo(const SavedLookupCase& c, std::ostream* out) { *out << c.name; }
};

class SavedLookup : public HostConformance, public testing::WithParamInterface<SavedLookupCase> {};

// The saved lookup loads back into a contact table, which presents it in the table's order, from
// its first contact, for every walk; another contact table still holds every contact.
TEST_P(SavedLookup, LoadsInContactTableOrder)
{
    const SavedLookupCase& c = GetParam();
    start();
    const auto app = application();
    // The user's lookup comes first so that a view, if the case has one, replaces it as the
    // current lookup.
    if (c.lookup)
        host().setLookup(*c.lookup);
    if (c.shownIds) {
        std::string ids = *c.shownIds;
        app->Views()->Create("CV", 1)->CreateLookup(ids);
    }
    const std::string path = file("~currentLU.lku");
    app->SaveCurrentLookup(path);

    const auto contacts = database().Contact();
    contacts->LoadLookUpQuery(path);
    EXPECT_EQ(contacts->isEOF(), c.loaded.empty());
    if (!c.loaded.empty()) {
        EXPECT_EQ(contacts->Data(host::field::ContactId).toText(), c.loaded.front());
    }
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), c.loaded);
    // The restriction must outlast a walk: going back to the first record may not bring the other
    // contacts back.
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), c.loaded);
    // This Contact() call gives a separate table, which the load above must not have restricted.
    EXPECT_EQ(readAll(*database().Contact(), host::field::ContactId), sample::contactIds());
}

// The view case saves M, B, Z and loads Z, M, B: the file carries which contacts belong to the
// lookup, and the table supplies their order.
INSTANTIATE_TEST_SUITE_P(
    Sample, SavedLookup,
    testing::Values(
        SavedLookupCase{"all_contacts", std::nullopt, std::nullopt, sample::contactIds()},
        SavedLookupCase{"chosen_by_the_user", Ids{"BBBBBB000004", "ZZZZZZ000001"}, std::nullopt,
                        {"ZZZZZZ000001", "BBBBBB000004"}},
        SavedLookupCase{"shown_in_a_view", std::nullopt, "MMMMMM000003BBBBBB000004ZZZZZZ000001",
                        {"ZZZZZZ000001", "MMMMMM000003", "BBBBBB000004"}},
        SavedLookupCase{"empty", Ids{}, std::nullopt, {}},
        SavedLookupCase{"an_empty_view", std::nullopt, "", {}}),
    caseName<SavedLookupCase>);

// One table object takes all three loads. Each load must replace the previous restriction, not
// narrow it: if loads were combined, the table would stay empty after "none.lku" and the last
// check would fail.
TEST_F(HostConformance, LoadingAllContactsLiftsARestriction)
{
    start();
    const auto app = application();
    const auto contacts = database().Contact();
    host().setLookup({"AAAAAA000002"});
    app->SaveCurrentLookup(file("one.lku"));
    contacts->LoadLookUpQuery(file("one.lku"));
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), Ids{"AAAAAA000002"});

    std::string ids = "";
    app->Views()->Create("CV", 1)->CreateLookup(ids);
    app->SaveCurrentLookup(file("none.lku"));
    contacts->LoadLookUpQuery(file("none.lku"));
    EXPECT_TRUE(contacts->isEOF());

    host().setLookup(sample::contactIds());
    app->SaveCurrentLookup(file("every.lku"));
    contacts->LoadLookUpQuery(file("every.lku"));
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), sample::contactIds());
}

// The program saves to the same file at every start: the file holds the newest lookup.
TEST_F(HostConformance, SavingReplacesAnOlderFile)
{
    start();
    const auto app = application();
    const std::string path = file("~currentLU.lku");
    std::ofstream(path, std::ios::binary) << "an older file of some other kind\n";
    host().setLookup({"MMMMMM000003"});
    app->SaveCurrentLookup(path);
    // Changing the lookup between saving and loading shows that the table takes its contacts from
    // the file and not from the host's current lookup.
    host().setLookup({"ZZZZZZ000001"});
    const auto contacts = database().Contact();
    contacts->LoadLookUpQuery(path);
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), Ids{"MMMMMM000003"});
}

// Saving onto a folder, or into a folder that does not exist, fails and leaves nothing behind.
TEST_F(HostConformance, SavingWhereNoFileCanBeFails)
{
    start();
    const auto app = application();
    // A folder under the name to save to makes writing a file there impossible.
    std::filesystem::create_directory(scratchFolder() / "taken");
    EXPECT_TRUE(fails(Fault::FileAccess, "", [&] { app->SaveCurrentLookup(file("taken")); }));
    EXPECT_TRUE(fails(Fault::FileAccess, "",
                      [&] { app->SaveCurrentLookup(file("missing/~currentLU.lku")); }));
    // Counts the entries directly in the scratch folder: only "taken" may be there, so a partly
    // written or temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratchFolder()),
                            std::filesystem::directory_iterator()),
              1);
}

struct BadFileCase {
    std::string name;
    std::optional<std::string> content; // nothing: no file
    int fault;
    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class BadLookupFile : public HostConformance, public testing::WithParamInterface<BadFileCase> {};

// A failed load leaves the table as it was.
TEST_P(BadLookupFile, FailsToLoad)
{
    const BadFileCase& c = GetParam();
    start();
    const std::string path = file("bad.lku");
    if (c.content)
        std::ofstream(path, std::ios::binary) << *c.content;
    const auto contacts = database().Contact();
    // Moves off the first record, so that a failed load that rewinds the table is noticed as well
    // as one that changes its contacts.
    contacts->MoveNext();
    EXPECT_TRUE(fails(c.fault, "", [&] { contacts->LoadLookUpQuery(path); }));
    EXPECT_EQ(contacts->Data(host::field::ContactId).toText(), "AAAAAA000002");
    EXPECT_EQ(readAll(*contacts, host::field::ContactId), sample::contactIds());
}

// A file that cannot be opened is a FileAccess fault; one that opens but holds no lookup is
// HostCallFailed. An empty file belongs to the second group and does not count as a lookup without
// contacts.
INSTANTIATE_TEST_SUITE_P(
    Sample, BadLookupFile,
    testing::Values(BadFileCase{"no_file", std::nullopt, Fault::FileAccess},
                    BadFileCase{"empty_file", "", Fault::HostCallFailed},
                    BadFileCase{"not_a_lookup_file", "ZZZZZZ000001\n", Fault::HostCallFailed}),
    caseName<BadFileCase>);

TEST_F(HostConformance, CommandsAreReceivedInOrder)
{
    start();
    const auto app = application();
    app->Command(701);
    app->Command(-3);
    app->Command(701);
    // The repeated 701 must appear twice and the negative number unchanged: commands are recorded
    // one by one, not merged or filtered.
    EXPECT_EQ(host().shown().commands, (std::vector<int>{701, -3, 701}));
}

TEST_F(HostConformance, IsDBOpenFollowsTheHost)
{
    start();
    const auto app = application();
    // A lookup smaller than the full contact list, so that an OpenFile call which reset it would
    // be noticed below.
    host().setLookup({"MMMMMM000003"});
    EXPECT_TRUE(app->IsDBOpen());
    app->OpenFile("");
    EXPECT_TRUE(app->IsDBOpen());
    EXPECT_EQ(host().shown().currentLookup, Ids{"MMMMMM000003"});
    host().closeDatabase();
    EXPECT_FALSE(app->IsDBOpen());
    // Once the host has closed the database, this call must not make it count as open again.
    app->OpenFile("");
    EXPECT_FALSE(app->IsDBOpen());
}

} // namespace

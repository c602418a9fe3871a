/*
 * Exercises a document's line collection through the module fixture: adding, removing, selecting,
 * validating, saving and loading rows, and the notices that listeners hear on the way. Removed
 * rows that had been saved are remembered in a deleted list, and the LinesWritten counter shows
 * how many rows a save wrote. Changes to the rows mark the document modified, except while it
 * loads.
 */
#include <gtest/gtest.h>

#include "DocModuleFixture.h"

using namespace doctest;

namespace {

using CollectionTest = DocModuleTest;

// Every notification the module's listeners hear about the line collection.
struct Heard
{
    QList<TDocCompAction> Actions;
};

TEST_F(CollectionTest, RemoveOutOfRangeChangesNothing)
{
    AddLines(2);
    for (int i : {-1, 2, 100})
        EXPECT_FALSE(Doc()->Lines->Remove(i)) << i;
    EXPECT_EQ(Doc()->Lines->Count(), 2);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Count(), 0);
}

TEST_F(CollectionTest, OnlySavedRowsAreRecordedWhenRemoved)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Lines->Remove(0));
    EXPECT_EQ(Doc()->Lines->DeletedList()->Count(), 0) << "a never-saved row leaves nothing to delete";
    ASSERT_TRUE(Doc()->Save());
    // Read the id before the removal, as the row is gone from the collection afterwards; the save
    // above gave it one.
    const quint32 id = Line(0)->DbId();
    ASSERT_TRUE(Doc()->Lines->Remove(0));
    ASSERT_EQ(Doc()->Lines->DeletedList()->Count(), 1);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Items()[0].DbId, id);
    EXPECT_TRUE(Doc()->Modified());
}

TEST_F(CollectionTest, InsertingAtTheTopMakesEveryFollowingRowModified)
{
    AddLines(3);
    ASSERT_TRUE(Doc()->Save());
    auto *top = static_cast<TTestLine *>(Doc()->Lines->Insert(0));
    ASSERT_NE(top, nullptr);
    top->LoadById(7);
    // The three old rows move from 0..2 to 1..3. Their stored order is then out of date, so they
    // must be written again together with the new row: 4 writes.
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(Line(i)->Modified()) << i;
        EXPECT_EQ(Line(i)->OrderIdx(), i);
    }
    // The first save counted too, so the counter starts again from 0.
    Doc()->Lines->LinesWritten = 0;
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Doc()->Lines->LinesWritten, 4);
}

TEST_F(CollectionTest, EmptyTrailingRowGoesBeforeValidation)
{
    AddLines(1);
    ASSERT_NE(Doc()->Lines->Insert(-1), nullptr); // a line the user left without an item
    ASSERT_EQ(Doc()->Lines->Count(), 2);
    // Validate itself drops the empty row, so the count goes from 2 to 1.
    EXPECT_TRUE(Doc()->Validate());
    EXPECT_EQ(Doc()->Lines->Count(), 1);

    // A collection whose only row is empty then has no rows: refused unless it may be empty.
    ASSERT_TRUE(Doc()->New());
    ASSERT_NE(Doc()->Lines->Insert(-1), nullptr);
    Doc()->Lines->EmptyAllowed = false;
    EXPECT_FALSE(Doc()->Validate());
    EXPECT_EQ(Doc()->ErrorCaller(), QStringLiteral("TTestLines.DoValidate()"));
    EXPECT_EQ(Doc()->ErrorNo(), 1);
    Doc()->Lines->EmptyAllowed = true;
    EXPECT_TRUE(Doc()->Validate());
}

TEST_F(CollectionTest, UnchangedCollectionWritesNothing)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    Doc()->Lines->LinesWritten = 0;
    // A change in the header gives the save something to write while the lines stay as they were.
    Doc()->Header()->SetDocNotes(QStringLiteral("x"));
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Doc()->Lines->LinesWritten, 0);
}

TEST_F(CollectionTest, SelectionOutOfRangeKeepsTheOldOne)
{
    AddLines(2);
    Heard heard;
    // Added after AddLines, since adding a line also sends a selection notice.
    Module->NotifyListner().Add(&heard, Doc()->Lines, [&](void *, TDocCompAction a) { heard.Actions << a; },
                                {dcaChildSelected, dcaChildNotSelected});
    Doc()->Lines->SetItemIndex(1);
    // With two lines, index 5 is refused: the listener hears dcaChildNotSelected and ItemIndex
    // stays 1.
    Doc()->Lines->SetItemIndex(5);
    EXPECT_EQ(Doc()->Lines->ItemIndex(), 1);
    EXPECT_EQ(heard.Actions, (QList<TDocCompAction>{dcaChildSelected, dcaChildNotSelected}));
    // The handler refers to the local heard, so it must be removed before that goes out of scope.
    Module->NotifyListner().RemoveListner(&heard);
}

TEST_F(CollectionTest, LoadingADocumentWithoutLinesGivesAnEmptyCollection)
{
    ASSERT_TRUE(Doc()->Save());
    ASSERT_TRUE(Doc()->Load(Doc()->DocId()));
    EXPECT_EQ(Doc()->Lines->Count(), 0);
    EXPECT_FALSE(Doc()->Modified());
}

TEST_F(CollectionTest, AddItemByIdKeepsOnlyLinkedRows)
{
    // Id 0 links to no item, so null comes back and no row is left behind.
    EXPECT_EQ(Doc()->Lines->AddItem(quint32(0)), nullptr);
    EXPECT_EQ(Doc()->Lines->Count(), 0);
    auto *row = Doc()->Lines->AddItem(quint32(5));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Doc()->Lines->ItemIndex(), 0);
    EXPECT_EQ(row->ItemCode(), QStringLiteral("I5"));
    EXPECT_EQ(Doc()->Lines->ItemById(5), row);
    EXPECT_EQ(Doc()->Lines->ItemByCode(QStringLiteral("I5")), row);
    EXPECT_EQ(Doc()->Lines->IndexOfDbId(12345), -1);
}

TEST_F(CollectionTest, ListenersGetTheActionsTheyAskedFor)
{
    Heard all, onlySelected;
    // A handler that raises does not keep the later ones from hearing.
    Module->NotifyListner().Add(&all, nullptr, [](void *, TDocCompAction) { throw std::runtime_error("x"); });
    Module->NotifyListner().Add(&all, nullptr, [&](void *, TDocCompAction a) { all.Actions << a; });
    Module->NotifyListner().Add(&onlySelected, nullptr,
                                [&](void *, TDocCompAction a) { onlySelected.Actions << a; }, {dcaChildSelected});
    AddLines(1);
    EXPECT_TRUE(all.Actions.contains(dcaChildModify));
    EXPECT_TRUE(all.Actions.contains(dcaChildSelected));
    EXPECT_EQ(onlySelected.Actions, (QList<TDocCompAction>{dcaChildSelected}));
    // Both handlers added under this key go at once, the one that raises and the one that records:
    // 4 listeners become 2.
    Module->NotifyListner().RemoveListner(&all);
    AddLines(1);
    EXPECT_EQ(onlySelected.Actions.size(), 2);
    EXPECT_EQ(Module->NotifyListner().Count(), 2) << "the module's own and onlySelected's";
    Module->NotifyListner().RemoveListner(&onlySelected);
}

TEST_F(CollectionTest, ChangesWhileLoadingDoNotModifyTheDocument)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    // Clear what adding and saving recorded, so that the exact comparison below sees the load
    // alone.
    Module->DocActions.clear();
    ASSERT_TRUE(Doc()->Load(Doc()->DocId()));
    EXPECT_FALSE(Doc()->Modified());
    EXPECT_EQ(Module->DocActions, (QList<TDocCompAction>{dcaLoad}));
}

} // namespace

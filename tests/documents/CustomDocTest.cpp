/*
 * Checks how a stored document type shapes the document built from it: option bits become flags,
 * text settings turn on attachments and custom fields, and some bits change what validation or
 * removing the printed mark does. A test adds type rows, builds a module for a type, and often
 * saves documents through it before reading the docs table back. Message boxes are hooked, so
 * questions are answered from the Answer member, and their texts and default buttons are recorded.
 * A type row has to exist before its module is made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "documents/forms/UserPromptBoxes.h"
#include "DocTestDb.h"
#include "controls/MsgBox.h"
#include "documents/BaseModule.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/CustomModule.h"
#include "documents/DocBasicData.h"
#include "documents/customfields/MyFields.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/Gregorian.h"

namespace {

// Lets a test choose the print option that AskPrint works from; 0 until set.
class TTestCustomModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    int Option = 0;
    int PrintOption() override { return Option; }
};

using doctest::AllRights;

class CustomDocTest : public doctest::DocDbTest
{
protected:
    void SetUp() override
    {
        DocDbTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so this one has
        // to stop by itself.
        if (HasFatalFailure())
            return;
        Helper->WorkUser().UserId = 7;
        Helper->WorkUser().UserBranch = 2;
        // Two hooks in a chain: the module's prompts go to the real box functions, and those end
        // in the handler below instead of opening a window.
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton Def, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            Defaults << Def;
            return Answer;
        });
        TBaseModule::ResetExeVerId();
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                            "(2, 'B2', 'فرع', 'Branch'), (3, 'B3', 'فرع 3', 'Branch 3')"));
    }
    void TearDown() override
    {
        TBaseModule::ResetExeVerId();
        DocDbTest::TearDown();
        Answers.Reset();
    }

    // Adds one document type; options not given are 0 or empty. The main type is the id divided by
    // 100 as whole numbers, so 301 gives 3. The last two texts are filled in by one arg call,
    // which does not search text it has just inserted: a percent mark in MoreData cannot be taken
    // for the place of CustomFlds.
    void AddType(int Id, qint64 Other = 0, int Show = 0, int Money = 0, qint64 Grid = 0,
                 const QString &MoreData = QString(), const QString &CustomFlds = QString())
    {
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                      "MainType, DocNoFormat, OtherOptions, ShowOptions, MoneyOptions, GridOptions, "
                                      "MoreData, CustomFlds) VALUES (%1, '%1', 'نوع', 'Type', %2, '####', %3, %4, %5, "
                                      "%6, '%7', '%8')")
                           .arg(Id)
                           .arg(Id / 100)
                           .arg(Other)
                           .arg(Show)
                           .arg(Money)
                           .arg(Grid)
                           .arg(MoreData, CustomFlds)),
                  0);
    }
    std::unique_ptr<TTestCustomModule> Module(int Type)
    {
        auto m = MakeModule<TTestCustomModule>(qint16(Type), Engine.get());
        m->SetPremissions(AllRights);
        return m;
    }
    // Gives the new document's id, or 0 when there is no document or when New or Save fails.
    qint64 SaveNew(TCustomModule &M)
    {
        TDoc *d = M.Doc();
        if (!d || !d->New())
            return 0;
        d->Data()->SetDocNotes(QStringLiteral("ملاحظة"));
        return d->Save() ? d->DocId() : 0;
    }
    QString Cell(const QString &Column, qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM docs WHERE DocId=%2").arg(Column).arg(DocId));
    }

    ScopedHook<TMsgBox> Answers;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;
    QStringList Shown;
    QList<TMsgBoxDefButton> Defaults;
    TMsgBoxButton Answer = msbYes;
};

TEST_F(CustomDocTest, OptionBitsBecomeDocumentFlags)
{
    // Set names the options column and Bit the position in it. Properties start at grid bit 19, so
    // bit 19 is UseProps[0] and bit 23 is UseProps[4].
    struct Case
    {
        const char *Name;
        int Set; // 1 show, 2 money, 3 grid, 4 other
        int Bit;
        std::function<bool(TCustomDoc &)> Flag;
    };
    const std::vector<Case> cases = {
        {"customer", 1, 1, [](TCustomDoc &d) { return d.DocOptions().ShowCust; }},
        {"pay date", 1, 8, [](TCustomDoc &d) { return d.DocOptions().ShowPayDate; }},
        {"other discount", 2, 2, [](TCustomDoc &d) { return d.DocOptions().ShowCuts; }},
        {"credit", 2, 7, [](TCustomDoc &d) { return d.DocOptions().ShowDocCredit; }},
        {"new items", 4, 1, [](TCustomDoc &d) { return d.DocOptions().AllowNotInSource; }},
        {"salesman", 4, 7, [](TCustomDoc &d) { return d.DocOptions().DependsOnMan; }},
        {"over discount", 4, 8, [](TCustomDoc &d) { return d.DocOptions().CanOverDiscount; }},
        {"modify printed", 4, 11, [](TCustomDoc &d) { return d.DocOptions().CanModifyPrinted; }},
        {"item value", 4, 13, [](TCustomDoc &d) { return d.DocOptions().CanEditItemValue; }},
        {"unit", 3, 1, [](TCustomDoc &d) { return d.GridVisibleCols().ItemUnit; }},
        {"property 1", 3, 19, [](TCustomDoc &d) { return d.GridVisibleCols().UseProps.at(0); }},
        {"property 5", 3, 23, [](TCustomDoc &d) { return d.GridVisibleCols().UseProps.at(4); }},
        {"image", 3, 28, [](TCustomDoc &d) { return d.GridVisibleCols().ItemImage; }},
    };
    int id = 301;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const qint64 bit = qint64(1) << c.Bit;
        AddType(id, c.Set == 4 ? bit : 0, c.Set == 1 ? int(bit) : 0, c.Set == 2 ? int(bit) : 0,
                c.Set == 3 ? bit : 0);
        auto m = Module(id);
        ASSERT_NE(m->Doc(), nullptr);
        EXPECT_TRUE(c.Flag(*m->Doc()));
        // The neighbour bit's type leaves the flag off.
        ++id;
        // The bit just below, or 2 when the bit is 1: for pay date, bit 8 is tested against 7. A
        // mapping that is off by one would set the flag here.
        const qint64 other = qint64(1) << (c.Bit == 1 ? 2 : c.Bit - 1);
        AddType(id, c.Set == 4 ? other : 0, c.Set == 1 ? int(other) : 0, c.Set == 2 ? int(other) : 0,
                c.Set == 3 ? other : 0);
        auto n = Module(id);
        EXPECT_FALSE(c.Flag(*n->Doc()));
        ++id;
    }
}

TEST_F(CustomDocTest, TypeForbiddingDateChangeValidatesWithToday)
{
    // Bit 12 of OtherOptions (4096) forbids changing the date; 302 has no options and serves as
    // the contrast.
    AddType(301, qint64(1) << 12);
    AddType(302);
    for (int type : {301, 302}) {
        auto m = Module(type);
        TDoc *d = m->Doc();
        ASSERT_TRUE(d->New());
        d->Data()->SetDocDate(45000);
        // Validate itself overwrites the date: 301 ends with today's day number, while 302 keeps
        // 45000.
        ASSERT_TRUE(d->Validate());
        EXPECT_EQ(d->Data()->DocDate(), type == 301 ? TodayDayNumber() : 45000) << type;
    }
}

TEST_F(CustomDocTest, PrintedMarkRemoval)
{
    AddType(301, qint64(1) << 14); // the printed mark stays
    AddType(302);
    for (int type : {301, 302}) {
        auto m = Module(type);
        const qint64 id = SaveNew(*m);
        ASSERT_GT(id, 0);
        ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Printed=1 WHERE DocId=%1").arg(id)), 0);
        // An empty number means the document now open. The return value and the stored mark must
        // agree: 301 gives false and stays 1, 302 gives true and becomes 0.
        EXPECT_EQ(m->Doc()->UnPrint(QString()), type == 302) << type;
        EXPECT_EQ(Cell(QStringLiteral("Printed"), id), type == 302 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // Without the right to the unprint window nothing is asked of the document.
    Helper->WorkUser().RuleId = 99;
    auto m = Module(302);
    const qint64 id = SaveNew(*m);
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Printed=1 WHERE DocId=%1").arg(id)), 0);
    // Type 302 allows the removal, as the loop showed, so the refusal here comes from the user's
    // rule.
    EXPECT_FALSE(m->DocUnPrint());
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id), QStringLiteral("1"));
}

TEST_F(CustomDocTest, UnPrintByNumberNamesOneDocument)
{
    AddType(301);
    // The same number in two branches, and twice in branch 3 (two stores).
    ASSERT_GE(Exec("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, BranchId, StoreId, Printed, "
                   "DocIntegrationResult, DocCustomData) VALUES (1, 301, 3, '0005', 2, 1, 1, '', ''), "
                   "(2, 301, 3, '0005', 3, 1, 1, '', ''), (3, 301, 3, '0005', 3, 4, 1, '', '')"),
              0);
    // Arguments are type, number, branch and store; store 0 leaves the store open. Branch 2 has
    // one match, document 1.
    EXPECT_TRUE(TCustomModule::UnPrintStoredDoc(301, QStringLiteral("0005"), 2, 0, Engine.get()));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Printed ORDER BY DocId) FROM docs"), QStringLiteral("0,1,1"));
    // Branch 3 has two documents of that number: which one is not known, so none.
    EXPECT_FALSE(TCustomModule::UnPrintStoredDoc(301, QStringLiteral("0005"), 3, 0, Engine.get()));
    EXPECT_TRUE(TCustomModule::UnPrintStoredDoc(301, QStringLiteral("0005"), 3, 4, Engine.get()));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Printed ORDER BY DocId) FROM docs"), QStringLiteral("0,1,0"));
    // The quotes are matched as part of the number; no document bears it, so the result is false.
    EXPECT_FALSE(TCustomModule::UnPrintStoredDoc(301, QStringLiteral("0' OR '1'='1"), 3, 0, Engine.get()));
    // Two of the four calls succeeded, and just those left a tracking row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM docs_tracking WHERE ActionId=5"), QStringLiteral("2"));

    // A typed number holding "%3" names its own document, never the one numbered as the
    // branch is, which keeps its printed mark.
    ASSERT_GE(Exec("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, BranchId, StoreId, Printed, "
                   "DocIntegrationResult, DocCustomData) VALUES (4, 301, 3, '%3', 2, 1, 1, '', ''), "
                   "(5, 301, 3, '2', 2, 1, 1, '', '')"),
              0);
    // Were the number put in before the branch by separate arg calls, its %3 could be replaced
    // with branch 2, and document 5 would lose its mark instead of 4.
    EXPECT_TRUE(TCustomModule::UnPrintStoredDoc(301, QStringLiteral("%3"), 2, 0, Engine.get()));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Printed ORDER BY DocId) FROM docs WHERE DocId > 3"), QStringLiteral("0,1"));
}

TEST_F(CustomDocTest, UnPrintOfATypedNumberFromTheDocumentKeepsOtherMarks)
{
    AddType(302);
    auto m = Module(302);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    const QString branch = Cell(QStringLiteral("BranchId"), id), store = Cell(QStringLiteral("StoreId"), id);
    // All four values go in by one arg call, which keeps the typed %3 intact; chained calls would
    // replace it with the branch.
    const QString row = QStringLiteral("(%1, 302, 3, '%2', %3, %4, 1, '', '')");
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, BranchId, StoreId, Printed, "
                                  "DocIntegrationResult, DocCustomData) VALUES ")
                   + row.arg(QString::number(id + 1), QStringLiteral("%3"), branch, store) + QLatin1Char(',')
                   + row.arg(QString::number(id + 2), branch, branch, store)),
              0);
    EXPECT_TRUE(m->Doc()->UnPrint(QStringLiteral("%3")));
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id + 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id + 2), QStringLiteral("1"));
}

TEST_F(CustomDocTest, AttachmentsAndCustomFieldsPerType)
{
    struct Case
    {
        const char *MoreData;
        const char *EnableFtp;
        const char *CustomFlds;
        bool Attach;
        bool Fields;
    };
    // Attachments need both DocAttach=1 among the lines of MoreData and the EnableFtp setting at
    // 1. Custom fields need a count above 0, which may be a number or a text such as "2"; text
    // that is not JSON, or no text, means no fields.
    const Case cases[] = {
        {"DocAttach=1", "1", "{\"count\":1,\"flds\":[{}]}", true, true},
        {"DocAttach=1", "0", "{\"count\":0,\"flds\":[]}", false, false},
        {"DocAttach=0", "1", "not json", false, false},
        {"Other=1", "1", "", false, false},
        {"X=2\nDocAttach=1", "1", "{\"count\":\"2\"}", true, true},
    };
    int id = 301;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.MoreData);
        SetSetting(QStringLiteral("EnableFtp"), QString::fromLatin1(c.EnableFtp));
        AddType(id, 0, 0, 0, 0, QString::fromUtf8(c.MoreData), QString::fromUtf8(c.CustomFlds));
        auto m = Module(id++);
        EXPECT_EQ(m->Doc()->UseAttachments(), c.Attach);
        EXPECT_EQ(m->Doc()->UseCustomFields(), c.Fields);
    }
}

TEST_F(CustomDocTest, PrintoutCustomFieldsFollowTheFieldIds)
{
    // Three fields of which the second was deleted: ids 1 and 3 remain.
    auto defs = MakeFields<TMyFields>();
    for (int i = 0; i < 3; ++i)
        defs->Add(QStringLiteral("TEdit"), false, 0);
    // Index 1 is the second field, id 2; the others keep their ids instead of being renumbered.
    defs->Delete(1);
    AddType(301, 0, 0, 0, 0, QString(), defs->JsonText());
    auto m = Module(301);
    ASSERT_TRUE(m->Doc()->New());
    // The document's data still holds a value for the deleted field 2, which must not be printed.
    m->Doc()->Data()->SetCustomFldsValue(
        QStringLiteral("{\"count\":3,\"data\":[{\"Id\":1,\"v\":\"أ\"},{\"Id\":2,\"v\":\"b\"},{\"Id\":3,\"v\":7}]}"));
    auto *rep = dynamic_cast<TCustomDocRep *>(m->Report());
    ASSERT_NE(rep, nullptr);
    struct Case
    {
        int Code;
        const char *Text;
    };
    // Code 1191 is passed on as 91 and gives the first remaining field. 1192 gives the second,
    // which is id 3 with the number 7, not the deleted id 2. For 1193 there is no field, and the
    // old text is cleared.
    for (const Case &c : {Case{1191, "أ"}, Case{1192, "7"}, Case{1193, ""}}) {
        QString text = QStringLiteral("old");
        rep->RepReadCustomFields(c.Code - 1100, text);
        EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.Code;
    }
}

TEST_F(CustomDocTest, PostDocsMarksAndTracks)
{
    AddType(301);
    auto m = Module(301);
    const qint64 a = SaveNew(*m);
    const qint64 b = SaveNew(*m);
    ASSERT_GT(b, a);
    // No such documents: nothing is marked, and that counts as failure.
    EXPECT_FALSE(TCustomDoc::PostDocs(QStringLiteral("9998,9999"), Engine.get()));
    // Not a plain list of ids, so it is refused whole; even document a stays unposted.
    EXPECT_FALSE(TCustomDoc::PostDocs(QStringLiteral("%1) OR (1=1").arg(a), Engine.get()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM docs WHERE Posted=1"), QStringLiteral("0"));
    EXPECT_TRUE(TCustomDoc::PostDocs(QStringLiteral("%1,%2 ").arg(a).arg(b), Engine.get()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM docs WHERE Posted=1"), QStringLiteral("2"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM docs_tracking WHERE ActionId=6"), QStringLiteral("2"));
}

TEST_F(CustomDocTest, QuestionsAndMessages)
{
    AddType(301);
    auto m = Module(301);
    struct Case
    {
        int Option;
        TMsgBoxDefButton Def;
    };
    // Option 2 makes the first button the default and option 3 the second. Answering No checks
    // that AskPrint returns the reply and not the default.
    for (const Case &c : {Case{2, msdButton1}, Case{3, msdButton2}}) {
        m->Option = c.Option;
        Defaults.clear();
        Answer = msbNo;
        EXPECT_FALSE(m->AskPrint());
        ASSERT_EQ(Defaults.size(), 1);
        EXPECT_EQ(Defaults[0], c.Def);
    }
    Answer = msbYes;
    EXPECT_TRUE(m->AskPrint());
    EXPECT_EQ(Shown.last(), QStringLiteral("Do you want to print?"));

    TModule::RegisterModuleError(64001, QStringLiteral("TestConfirmKey"));
    struct Reply
    {
        TMsgBoxButton Button;
        TConfirmResult Result;
    };
    for (const Reply &r : {Reply{msbYes, crYes}, Reply{msbNo, crNo}, Reply{msbCancel, crCancel}}) {
        Answer = r.Button;
        EXPECT_EQ(m->ConfirmUser(nullptr, 64001, true, {}), r.Result);
    }
    // Arguments fill the marks in order; the last %s has none left and becomes empty.
    EXPECT_EQ(FormatModuleMsg(QStringLiteral("الصنف %s رصيده %d في %s"), {QStringLiteral("ق-1"), -3}),
              QStringLiteral("الصنف ق-1 رصيده -3 في "));

    // The module only says and asks: without a window layer nothing comes up, a question is
    // declined, and a notice reaches whatever the windows installed.
    Shown.clear();
    {
        ScopedHook<TUserPrompts> none(UserPrompts(), TUserPrompts());
        EXPECT_EQ(m->ConfirmUser(nullptr, 64001, true, {}), crCancel);
        // The third argument decides how a question is declined: true gives crCancel, false gives
        // crNo.
        EXPECT_EQ(m->ConfirmUser(nullptr, 64001, false, {}), crNo);
        EXPECT_FALSE(m->AskPrint());
        m->NotifyUser(nullptr, 64001, {});
    }
    EXPECT_TRUE(Shown.isEmpty());
    QStringList told;
    // This set takes notices but has no question handler; the notice arrives as the registered
    // key.
    ScopedHook<TUserPrompts> recorder(UserPrompts(), TUserPrompts{[&](TUserNoticeKind, const QString &Text) {
                                                                      told << Text;
                                                                  },
                                                                  {}});
    m->NotifyUser(nullptr, 64001, {});
    EXPECT_EQ(told, QStringList{QStringLiteral("TestConfirmKey")});
    EXPECT_TRUE(Shown.isEmpty());
}

} // namespace

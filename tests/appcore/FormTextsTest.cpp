// Texts of the program: general messages, window strings with the file cache, saving a
// window's texts, menus, report grid layouts.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "appcore/ComponentProps.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"

using apptest::AppDbTest;

namespace {

// A small base window: a label, a button with a hint, a radio group of three, a grid of
// four columns and a tree with two header columns.
class TestForm : public QWidget, public IBaseFormTexts
{
public:
    // Object names matter here: they are the keys under which the texts are stored. The radio
    // buttons have none, as they are addressed by the group's name and their index. Each model
    // gets its view as parent because setModel does not take ownership.
    explicit TestForm(int id) : FId(id)
    {
        setObjectName(QStringLiteral("TestForm"));
        setWindowTitle(QStringLiteral("Test window"));
        Label1 = new QLabel(QStringLiteral("Name"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        BtnOk = new QPushButton(QStringLiteral("OK"), this);
        BtnOk->setObjectName(QStringLiteral("BtnOk"));
        BtnOk->setToolTip(QStringLiteral("Save and close"));
        RadGroup = new QGroupBox(QStringLiteral("Kind"), this);
        RadGroup->setObjectName(QStringLiteral("RadGroup"));
        for (const char *t : {"One", "Two", "Three"})
            new QRadioButton(QString::fromLatin1(t), RadGroup);
        Grid1 = new QTableView(this);
        Grid1->setObjectName(QStringLiteral("Grid1"));
        auto *m = new QStandardItemModel(0, 4, Grid1);
        m->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                      QStringLiteral("Price")});
        Grid1->setModel(m);
        Tree1 = new QTreeView(this);
        Tree1->setObjectName(QStringLiteral("Tree1"));
        auto *tm = new QStandardItemModel(0, 2, Tree1);
        tm->setHorizontalHeaderLabels({QStringLiteral("Account"), QStringLiteral("Balance")});
        Tree1->setModel(tm);
        // A text without any letters, to check that such a label is not stored.
        Dots = new QLabel(QStringLiteral("..."), this);
        Dots->setObjectName(QStringLiteral("Dots"));
    }
    int FormId() const override { return FId; }
    int ModuleId() const override { return 3; }
    // Hands out the list itself, not a copy, so what the helper puts in while loading stays with
    // the window.
    TSimpleStringList &FormStrings() override { return FStrings; }

    QLabel *Label1, *Dots;
    QPushButton *BtnOk;
    QGroupBox *RadGroup;
    QTableView *Grid1;
    QTreeView *Tree1;

private:
    int FId;
    TSimpleStringList FStrings;
};

class FormTexts : public AppDbTest
{
protected:
    void TearDown() override
    {
        // The cache path is needed from Helper, so this comes before the base class's TearDown.
        // File names are appended directly to the base name, hence absolutePath to get the folder
        // that holds them. Files left behind could serve old texts to a later test that uses the
        // same form id.
        QDir(Helper->GetCashBaseName()).removeRecursively();
        QDir(QFileInfo(Helper->GetCashBaseName()).absolutePath()).removeRecursively();
        AppDbTest::TearDown();
    }
    // Reads the stored text straight from the table, so that saving is checked without relying on
    // LoadFormStrings. Lang=1 is the Latin text, the language the tests start in.
    QString CtrlText(int formId, const QString &name)
    {
        return Scalar(QStringLiteral("SELECT CtrlValue FROM admn_ctrls WHERE FormId=%1 AND Lang=1 AND CtrlName='%2'")
                          .arg(formId)
                          .arg(name));
    }
};

TEST_F(FormTexts, SavingAWindowsTexts)
{
    TestForm f(501);
    // An apostrophe and a backslash both have a meaning inside an SQL string, so this text only
    // comes back unchanged if it is escaped on the way in.
    f.Label1->setText(QStringLiteral("O'Brien \\ name"));
    Helper->SaveFormStrings(&f, 0);
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("Saved"));
    EXPECT_EQ(CtrlText(501, QStringLiteral("Label1")), QStringLiteral("O'Brien \\ name"));
    EXPECT_EQ(CtrlText(501, QStringLiteral("BtnOk")), QStringLiteral("OK"));
    EXPECT_EQ(CtrlText(501, QStringLiteral("BtnOk:Hint")), QStringLiteral("Save and close"));
    // Items count from zero: RadGroup.2 is the third button, Grid1.3 the fourth column. A tooltip
    // has its own key, the control's name with ":Hint" added.
    EXPECT_EQ(CtrlText(501, QStringLiteral("RadGroup.2")), QStringLiteral("Three"));
    EXPECT_EQ(CtrlText(501, QStringLiteral("Grid1.3")), QStringLiteral("Price"));
    EXPECT_EQ(CtrlText(501, QStringLiteral("Tree1.1")), QStringLiteral("Balance"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE CtrlName='Dots'")), QStringLiteral("0"));
    // The window is registered with its caption.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ModuleId,'|',FormNameL) FROM admn_forms WHERE FormId=501")),
              QStringLiteral("3|Test window"));
}

TEST_F(FormTexts, AFailedSaveKeepsTheFormerTexts)
{
    TestForm f(502);
    Helper->SaveFormStrings(&f, 0);
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=502"));
    // With nothing saved the count would be 0 before and after, and the comparison below would
    // prove nothing.
    ASSERT_NE(before, QStringLiteral("0"));
    // The insert of one text fails midway through the script.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse BEFORE INSERT ON admn_ctrls FOR EACH ROW "
                                  "BEGIN IF NEW.CtrlName='RadGroup.1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; "
                                  "END IF; END")),
              0);
    // The changed label tells the former rows from new ones. The count alone could not, since both
    // saves have the same number of texts.
    f.Label1->setText(QStringLiteral("Changed"));
    Helper->SaveFormStrings(&f, 0);
    EXPECT_EQ(Msgs->Shown.last().Icon, msiError);
    // The same count and the old label together show that neither the removal of the former rows
    // nor the inserts before the refused one have remained.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=502")), before);
    EXPECT_EQ(CtrlText(502, QStringLiteral("Label1")), QStringLiteral("Name"));
}

TEST_F(FormTexts, AFailedLayoutOrReportWriteLeavesNoHalf)
{
    // The layout's columns are refused after its page row was replaced: the former
    // layout stays whole.
    TRepStyle rs;
    rs.PaperWidth = 210;
    std::vector<TGridCol> cols = {{25, true, 0}, {40, true, 1}};
    ASSERT_TRUE(Helper->SaveRepFormSettings(602, QStringLiteral("Grid1"), rs, cols));
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse_cols BEFORE INSERT ON glob_reps_grids FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    // Page width and number of columns both change, so either half of a broken write would show:
    // 148 in the page row, or a column count other than 2.
    rs.PaperWidth = 148;
    cols.push_back({10, false, 2});
    EXPECT_FALSE(Helper->SaveRepFormSettings(602, QStringLiteral("Grid1"), rs, cols));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PageWidth FROM glob_reps_formats WHERE FormId=602")), QStringLiteral("210"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_reps_grids WHERE FormId=602")), QStringLiteral("2"));

    // A report whose link to the window is refused is not left behind on its own.
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, FormClass, FormNameA, FormNameL) VALUES (702, 'TRepY', 'ص', 'Y')"));
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse_link BEFORE INSERT ON admn_forms_reps FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    // Failure is a result of zero or less. The open transaction must be closed on this path as
    // well, which the depth of 0 below checks; otherwise later writes would fall into it.
    EXPECT_LE(Helper->InsertReport(702), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep")), QStringLiteral("0"));
    EXPECT_EQ(Engine->TransDepth(), 0);
}

TEST_F(FormTexts, LoadingAppliesTextsByKeyForm)
{
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, FormClass, FormNameA, FormNameL) VALUES (503, 'TestForm', "
                        "'نافذة', 'Stock window')"));
    // One row for each form of key, plus some that must change nothing: RadGroup.5 is beyond the
    // three buttons, Missing names no control, and the row with Lang 0 is the Arabic text while
    // the window is loaded in Latin.
    Exec(QStringLiteral("INSERT INTO admn_ctrls VALUES (503,'Label1',1,'Item'),(503,'BtnOk:Hint',1,'Keep it'),"
                        "(503,'RadGroup.1',1,'Second'),(503,'RadGroup.5',1,'Nothing'),(503,'Grid1.3',1,'At three'),"
                        "(503,'Tree1.0',1,'Acc'),(503,'Missing',1,'x'),(503,'Label1',0,'صنف')"));
    Exec(QStringLiteral("INSERT INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES ('Own', 503, 'خاص', 'Own text')"));
    TestForm f(503);
    // Column "Name" (index 1) is moved to display position 3.
    f.Grid1->horizontalHeader()->moveSection(1, 3);
    Helper->LoadFormStrings(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stock window"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Item"));
    EXPECT_EQ(f.BtnOk->toolTip(), QStringLiteral("Keep it"));
    EXPECT_EQ(RadioGroupItem(f.RadGroup, 1), QStringLiteral("Second"));
    // A text for an item that does not exist must not add a button.
    EXPECT_EQ(RadioGroupCount(f.RadGroup), 3);
    // The number in a grid key is the display position, not the model's column. Grid1.3 therefore
    // reaches column 1, which was moved to position 3, and model column 3, now shown at position
    // 2, keeps its title.
    EXPECT_EQ(f.Grid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("At three"));
    EXPECT_EQ(f.Grid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Price"));
    EXPECT_EQ(TreeColText(f.Tree1, 0), QStringLiteral("Acc"));
    // Afterwards the window's list holds its own messages.
    EXPECT_EQ(f.FormStrings().Values(QStringLiteral("Own")), QStringLiteral("Own text"));
}

TEST_F(FormTexts, StringGridColumnsByPosition)
{
    TestForm f(505);
    auto *grid = new TVStringGrid(&f);
    grid->setObjectName(QStringLiteral("Grid2"));
    // Display position of each column by index. From left to right the columns are 1, 3, 2, 0, and
    // each caption carries its position, so P0 to P3 read in order.
    const int positions[] = {3, 0, 2, 1};
    // All columns are added before the first is placed, so that position 3 exists when column 0 is
    // sent there.
    for (int i = 0; i < 4; ++i)
        grid->Columns()->Add();
    for (int i = 0; i < 4; ++i) {
        grid->Columns()->Items(i)->SetPosition(positions[i]);
        grid->Columns()->Items(i)->SetCaption(QStringLiteral("P%1").arg(positions[i]));
    }
    Helper->SaveFormStrings(&f, 0);
    EXPECT_EQ(CtrlText(505, QStringLiteral("Grid2.3")), QStringLiteral("P3"));
    EXPECT_EQ(CtrlText(505, QStringLiteral("Grid2.1")), QStringLiteral("P1"));

    // Only one stored text is changed. The other columns must get back the captions they were
    // saved with, which shows that each key finds its own column.
    Exec(QStringLiteral("UPDATE admn_ctrls SET CtrlValue='Third' WHERE FormId=505 AND CtrlName='Grid2.3'"));
    Helper->LoadFormStrings(&f);
    EXPECT_EQ(grid->Columns()->Items(0)->Caption(), QStringLiteral("Third")); // index 0 sits at position 3
    EXPECT_EQ(grid->Columns()->Items(1)->Caption(), QStringLiteral("P0"));
}

TEST_F(FormTexts, CacheServesTheSecondOpening)
{
    // The file cache is used for reading only with this setting on; the tests without it get their
    // texts from the tables.
    Helper->Settings().SetValues(QStringLiteral("FormsCash"), QStringLiteral("1"));
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, FormClass, FormNameL) VALUES (504, 'TestForm', 'Cached')"));
    Exec(QStringLiteral("INSERT INTO admn_ctrls VALUES (504,'Label1',1,'From db'),(504,'BtnOk',1,'Go')"));
    {
        TestForm f(504);
        Helper->LoadFormStrings(&f);
        EXPECT_EQ(f.Label1->text(), QStringLiteral("From db"));
    }
    // The file name is made from the form id, so each window has a file of its own.
    EXPECT_TRUE(QFile::exists(Helper->GetCashBaseName() + QStringLiteral("Form$504")));
    // The second opening reads no admn_ctrls rows: the table's rows are gone and the
    // window still gets its texts.
    Exec(QStringLiteral("DELETE FROM admn_ctrls"));
    // The caption is changed in the table too, so the old one below can only have come from the
    // file: title and control texts are cached together.
    Exec(QStringLiteral("UPDATE admn_forms SET FormNameL='Changed'"));
    TestForm g(504);
    Helper->LoadFormStrings(&g);
    EXPECT_EQ(g.Label1->text(), QStringLiteral("From db"));
    EXPECT_EQ(g.BtnOk->text(), QStringLiteral("Go"));
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Cached"));
}

TEST_F(FormTexts, MenuTextsAndSeparators)
{
    Exec(QStringLiteral("INSERT INTO admn_ctrls VALUES (1,'mnuFile',1,'File'),(1,'mnuOpen',1,'Open...')"));
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("x"));
    // In Qt a menu is represented in the bar by its menuAction, so the name used as key is set on
    // that action and not on the QMenu.
    file->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    QAction *open = file->addAction(QStringLiteral("o"));
    open->setObjectName(QStringLiteral("mnuOpen"));
    QObject::connect(open, &QAction::triggered, [] {});
    // No text, no stored text and nothing connected: such an entry is taken for a dividing line.
    QAction *bare = file->addAction(QString());
    bare->setObjectName(QStringLiteral("mnuLine"));
    // Also without text, but with a receiver for triggered. It has to stay an entry, as a
    // separator could no longer be clicked.
    QAction *clicked = file->addAction(QString());
    clicked->setObjectName(QStringLiteral("mnuClick"));
    QObject::connect(clicked, &QAction::triggered, [] {});
    Helper->LoadMenuStrings(1, 1, &bar);
    EXPECT_EQ(file->title(), QStringLiteral("File"));
    EXPECT_EQ(open->text(), QStringLiteral("Open..."));
    EXPECT_TRUE(bare->isSeparator());
    EXPECT_FALSE(clicked->isSeparator());
}

TEST_F(FormTexts, GeneralMessages)
{
    // An unknown key comes back as it is, so a missing text shows up as its key and not as an
    // empty message.
    EXPECT_EQ(Helper->GlobalTexts_(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    // 1062 is MySQL's code for a duplicate key and 1451 the one for a row that others still refer
    // to. For both the user gets a stored sentence in place of the server's text.
    Helper->DbMsg(1062, QStringLiteral("Duplicate entry '1' for key 'PRIMARY'"));
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("DbDuplicateKey")));
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("This code or number is already in use"));
    Helper->DbMsg(1451, QStringLiteral("Cannot delete or update a parent row"));
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("DbForginUsed")));
    Helper->DbMsg(1146, QStringLiteral("Table 'x' doesn't exist"));
    // Without a stored text: a sentence of the working language, the server's text below.
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("The database server reported an error:\\n1146 - Table 'x' doesn't exist"));
    // Code 0 means no error, so the number of messages shown must stay the same.
    const int shown = int(Msgs->Shown.size());
    Helper->DbMsg(0, QStringLiteral("nothing"));
    EXPECT_EQ(Msgs->Shown.size(), shown);

    // The answer the test's message box will give to the next question. The Ask_ methods turn
    // msbYes into true and msbNo into false.
    Msgs->Answer = msbNo;
    EXPECT_FALSE(Helper->Ask_Delete());
    Msgs->Answer = msbYes;
    EXPECT_TRUE(Helper->Ask_AddNewNotFound());
    // Two stored texts joined into one question. The separator is a backslash and the letter n
    // written out, not a real line break, as in the server error above.
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_(QStringLiteral("NoSrchRes")) + QStringLiteral("\\n\\n") +
                                    Helper->GlobalTexts_(QStringLiteral("MsgAddNew1")));
}

TEST_F(FormTexts, ZakatMessageIsAddedWhenMissing)
{
    Exec(QStringLiteral("DELETE FROM admn_msgs WHERE MsgId='FeatureForbiddenByZakat'"));
    // Deleting the row is not enough, because the texts are held in memory. They are read again so
    // that the message is really missing when it is asked for.
    Helper->LoadDbStrings();
    Helper->MsgZakatSpecDisallow();
    // Why, in the authority's terms, and what to do instead, as sentences.
    const QString shown = Msgs->LastText();
    // Only the phrases that carry the meaning are checked, so the wording around them can change
    // without breaking the test.
    for (const char *part : {"Zakat, Tax and Customs Authority", "new sales return", "credit or debit note"})
        EXPECT_TRUE(shown.contains(QLatin1String(part))) << part << " in " << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QLatin1Char('.'))) << shown.toStdString();
    // FormId 0 marks a general message that belongs to no window. The Arabic text must be stored
    // along with the Latin one, although only the Latin one was shown.
    const QString arabic =
        Scalar(QStringLiteral("SELECT MsgTextA FROM admn_msgs WHERE MsgId='FeatureForbiddenByZakat' AND FormId=0"));
    EXPECT_TRUE(arabic.contains(QStringLiteral("هيئة الزكاة والضريبة والجمارك"))) << arabic.toStdString();
    EXPECT_TRUE(arabic.endsWith(QLatin1Char('.'))) << arabic.toStdString();
    Helper->MsgZakatSpecDisallow(); // the second time nothing is inserted again
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE MsgId='FeatureForbiddenByZakat'")),
              QStringLiteral("1"));
}

TEST_F(FormTexts, ReportGridLayouts)
{
    TRepStyle rs;
    rs.PaperOrient = 1;
    rs.PaperWidth = 210;
    rs.PaperHeight = 297;
    rs.Marg[0] = 5;  // left
    rs.Marg[1] = 10; // top
    rs.Marg[2] = 6;  // right
    rs.Marg[3] = 12; // bottom
    // Kept in the cache file but not in the tables, so further down it tells where a layout was
    // read from: 7 means the file, 0 the database.
    rs.FormStyle = 7;
    // Width in millimetres, visible, display position. The positions differ from the indexes so
    // that a mix-up of the two would be noticed.
    std::vector<TGridCol> cols = {{25.5f, true, 1}, {40, false, 0}};
    ASSERT_TRUE(Helper->SaveRepFormSettings(601, QStringLiteral("Grid1"), rs, cols));
    // The tables and the cache file both know the grid by this number, computed from its name. A
    // grid that is renamed would no longer find its layout.
    const int g = TAppBaseHelper::ControlNameToId(QStringLiteral("Grid1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(tm,'|',bm,'|',lm,'|',rm) FROM glob_reps_formats WHERE FormId=601 "
                                    "AND GridId=%1")
                         .arg(g)),
              QStringLiteral("10|12|5|6"));

    // From the database (no cache in use).
    TRepStyle back;
    std::vector<TGridCol> backCols;
    ASSERT_TRUE(Helper->LoadRepFormSettings(601, QStringLiteral("Grid1"), back, backCols));
    EXPECT_TRUE(back.LoadFromDb);
    EXPECT_EQ(back.PaperOrient, 1);
    EXPECT_FLOAT_EQ(back.Marg[3], 12);
    ASSERT_EQ(backCols.size(), 2u);
    EXPECT_FLOAT_EQ(backCols[0].mmWidth, 25.5f);
    EXPECT_EQ(backCols[0].Position, 1);
    EXPECT_FALSE(backCols[1].Visible);
    EXPECT_EQ(back.FormStyle, 0); // only the page fields live in the database

    // With the cache the whole record comes back from the file ...
    Helper->Settings().SetValues(QStringLiteral("FormsCash"), QStringLiteral("1"));
    // The file is already there although the setting was off until now: saving writes it in any
    // case, and the setting decides only whether it is read. The load from the database has not
    // overwritten it either, or FormStyle would be 0 below.
    const QString file = Helper->GetCashBaseName() + QStringLiteral("Form$601.Grid$%1").arg(g);
    ASSERT_TRUE(QFile::exists(file));
    // A fixed part of 80 bytes and 8 for each column, so two columns make 96.
    EXPECT_EQ(QFileInfo(file).size(), 80 + 2 * 8);
    TRepStyle cached;
    ASSERT_TRUE(Helper->LoadRepFormSettings(601, QStringLiteral("Grid1"), cached, backCols));
    EXPECT_EQ(cached.FormStyle, 7);
    EXPECT_EQ(backCols.size(), 2u);

    // ... and a damaged file is ignored.
    {
        // The inner block closes the file before the next load, so the five bytes are on disk by
        // then.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("short");
    }
    TRepStyle fallback;
    ASSERT_TRUE(Helper->LoadRepFormSettings(601, QStringLiteral("Grid1"), fallback, backCols));
    // 0 and not 7: the layout came from the database, with both its columns, and the caller still
    // got true.
    EXPECT_EQ(fallback.FormStyle, 0);
    EXPECT_EQ(backCols.size(), 2u);
}

// Pins the byte layout of the cache file. Files already written are read back by it, so a moved
// field or a changed size would make them unreadable or give wrong values.
TEST(RepStyleBytes, StoredLayout)
{
    TRepStyle rs;
    rs.FormStyle = 0x01020304;
    rs.PaperOrient = 2;
    rs.ColsCount = 3;
    rs.MoreData = 1.5;
    // Filled with values other than zero, so that the zero bytes checked below prove the field was
    // left out and was not just empty.
    rs.Maps = {1, 2};
    const QByteArray b = RepLayoutToBytes(rs, {{10, true, 2}});
    ASSERT_EQ(b.size(), 88);
    // The lowest byte comes first: 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(b.mid(0, 4), QByteArray::fromHex("04030201"));
    EXPECT_EQ(quint8(b[12]), 2);
    EXPECT_EQ(b.mid(52, 8), QByteArray(8, '\0')); // Maps and DetailsWidth are not stored
    // A column starts with four bytes of width, followed by one byte for visible and one for the
    // position. The first column begins at byte 80, so these are bytes 84 and 85.
    EXPECT_EQ(quint8(b[80 + 4]), 1);
    EXPECT_EQ(quint8(b[80 + 5]), 2);
    TRepStyle back;
    std::vector<TGridCol> cols;
    ASSERT_TRUE(RepLayoutFromBytes(b, back, cols));
    // 3 although only one column was passed: the field is stored as it stands and is not derived
    // from the list.
    EXPECT_EQ(back.ColsCount, 3);
    EXPECT_DOUBLE_EQ(back.MoreData, 1.5);
    // 85 bytes hold the fixed part and five of the column's eight. A cut-off column makes the
    // whole layout invalid and is not read in part.
    EXPECT_FALSE(RepLayoutFromBytes(b.left(85), back, cols));
}

} // namespace

namespace {

TEST_F(FormTexts, SwitchingTheLanguageReloadsTheTexts)
{
    ASSERT_EQ(Helper->Lang(), loLatin);
    EXPECT_EQ(Helper->GlobalTexts_(QStringLiteral("MsgSaved")), QStringLiteral("Saved"));
    QWidget w;
    // Switches to the other of the two languages, so calling it twice leads back to the start. The
    // window passed in gets the matching layout direction, and the general texts are read again at
    // once.
    Helper->ChangeAppLang(&w);
    EXPECT_EQ(Helper->Lang(), loArabic);
    EXPECT_EQ(WorkLang, loArabic);
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Helper->GlobalTexts_(QStringLiteral("MsgSaved")), QStringLiteral("تم الحفظ"));
    // 0 is Arabic and 1 Latin, the same numbers as in the Lang column of admn_ctrls.
    EXPECT_EQ(Helper->GetLastAppLang(), 0); // remembered in the registry store
    Helper->ChangeAppLang(&w);
    EXPECT_EQ(Helper->GetLastAppLang(), 1);
    EXPECT_EQ(Helper->GlobalTexts_(QStringLiteral("MsgSaved")), QStringLiteral("Saved"));
}

TEST_F(FormTexts, WindowReportsAndStartupFlags)
{
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, FormClass, FormNameA, FormNameL) VALUES (701, 'TRepX', 'تقرير', 'Report X')"));
    // The report is built from the window's own row: the form id becomes its code and the window's
    // name its name. A link row then ties the two together, and GetFormReportId finds the report
    // through the window's id.
    const int repId = Helper->InsertReport(701);
    ASSERT_GT(repId, 0);
    EXPECT_EQ(Helper->GetFormReportId(701), repId);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RepCode,'|',RepNameL,'|',RepTypeId,'|',IsSystem) FROM admn_rep")),
              QStringLiteral("701|Report X|9|0"));
    EXPECT_LE(Helper->InsertReport(999), 0); // no such window: no report, no link
    // Still the one link of window 701, so the failed call has added nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_forms_reps")), QStringLiteral("1"));

    // The flag is saved through the global hook FSaveAppSetting. While that is empty nothing can
    // be stored, and the call says so with false.
    EXPECT_FALSE(UpdateStartupFlag(3)); // no saver installed
    // Stands in for the program's own saver. It captures the fixture, so the hook must not stay
    // installed after this test.
    ScopedHook<decltype(FSaveAppSetting)> saver(FSaveAppSetting, [this](const QString &Name, const QString &Value, int) {
        return Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('%1','%2')")
                        .arg(Name, Value)) > 0;
    });
    EXPECT_FALSE(Helper->IsStartupEnded(3));
    EXPECT_TRUE(UpdateStartupFlag(3));
    EXPECT_TRUE(Helper->IsStartupEnded(3));
    // The module number is padded to two digits in the setting's name, so 3 gives StartedUp03.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingName FROM admn_settings")), QStringLiteral("StartedUp03"));
}

} // namespace

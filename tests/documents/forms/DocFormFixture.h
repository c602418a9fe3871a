/*
 * Builds the ground for tests that drive a real document window against a test database without a
 * person at the screen. SetUp loads the schema and seeds, sets the working user, points the global
 * engine at the test's own and routes message boxes to a stored answer. A test then adds a
 * document type, opens a window of that type and presses keys through the small helpers. The
 * window builds its module, the module hands out a recording printing object, and print requests
 * end in one shared list of words. Static settings choose the next window's type, so they must be
 * set before it is built.
 */
#pragma once

// A company database with document types of the custom layer and a small document window
// over them: the window's module prints through a printing object that records what it was
// asked, and every message box is answered by the test.

#include <QApplication>
#include <QStringList>
#include <QMenu>
#include <QWidget>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "documents/forms/UserPromptBoxes.h"
#include "../controls/GuiFixture.h"
#include "DocTestDb.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/forms/FrmDocForm.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"

namespace formtest {

// What the window asked the printing object.
inline QStringList &PrintCalls()
{
    // A static local of an inline function is one object for the whole program, so test sources
    // that include this header read the same list the recorder writes.
    static QStringList calls;
    return calls;
}

class TRecordingRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;
    // The layout id is dropped, so a preview leaves the same word whichever layout was asked for;
    // SilentPrintReport below keeps its id in the text.
    bool DisplayReport(quint32 RepId) override
    {
        Q_UNUSED(RepId);
        return Record(QStringLiteral("preview"));
    }
    bool DisplayReportDefault() override { return Record(QStringLiteral("display")); }
    bool Print() override { return Record(QStringLiteral("print")); }
    bool PrintToPrinter2() override { return Record(QStringLiteral("print2")); }
    bool SilentPrintReport(quint32 RepId, const QString &PrinterName) override
    {
        Q_UNUSED(PrinterName);
        return Record(QStringLiteral("silent %1").arg(RepId));
    }

private:
    bool Record(const QString &What)
    {
        PrintCalls() << What;
        // False reports that nothing was shown or printed, so callers go down their path for a
        // failed print.
        return false;
    }
};

class TFormTestModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    // Each call builds a new recorder on the module's current document. What it noted outlives it,
    // because the list belongs to PrintCalls and not to the object.
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override
    {
        return std::make_unique<TRecordingRep>(Doc());
    }
};

// The document window of the tests; its type is chosen per window.
class TTestDocForm : public TFrm_DocForm
{
public:
    // FType is copied once, after the base constructor has run, so a later change of NextType
    // leaves windows already open with their type.
    explicit TTestDocForm(QWidget *AOwner = nullptr) : TFrm_DocForm(AOwner), FType(NextType) {}
    static inline int NextType = 301;
    // Unlike NextType this is read at each call, so a change reaches windows that are already open
    // too.
    static inline bool PosStyle = false;
    int GetDocTypeId() const override { return FType; }
    // A fixed type for the class as a whole, answered without a window; it stays 301 even when an
    // instance was opened with another type.
    static int ClassDocTypeId() { return 301; }
    TDocModuleClass GetModuleClass() const override
    {
        return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TFormTestModule>(Type); };
    }
    bool DontAskOnCancelNew() override { return PosStyle; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = 390;
        ADesignLang = loLatin;
    }

private:
    int FType;
};

class DocFormTest : public doctest::DocDbTest
{
protected:
    // The order matters: the base class's files come first, and the seeds are appended to them.
    QStringList SchemaFiles() const override
    {
        return DocDbTest::SchemaFiles() << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
                                        << QStringLiteral("sql/seed/05_documents_modules.sql")
                                        << QStringLiteral("sql/seed/05_documents_forms.sql");
    }
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        DocDbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        Helper->WorkUser().UserId = 7;
        Helper->WorkUser().UserBranch = 2;
        Helper->WorkUser().RuleId = 1;
        Helper->WorkUser().Premission = 31;
        WorkHook.Install(WorkDbEngine, Engine.get());
        TBaseModule::ResetExeVerId();
        PrintCalls().clear();
        TTestDocForm::NextType = 301;
        TTestDocForm::PosStyle = false;
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        // Answer is read when a box comes up, not when the hook is installed, so a test may change
        // it between two steps. The lambda holds this, so it must not outlive the fixture.
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return Answer;
        });
        // Gives the user's branch, number 2 above, a row in the database.
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                            "(2, 'B2', 'فرع', 'Branch')"));
    }
    void TearDown() override
    {
        // The windows go first, while the engine, the hooks and the base fixture's database still
        // exist for whatever their destructors need. Answers is let go last, so a box raised on
        // the way down still gets a reply.
        Forms.clear();
        TOpenDocList::Reset();
        TBaseModule::ResetExeVerId();
        WorkHook.Reset();
        DocDbTest::TearDown();
        Answers.Reset();
    }

    // A type of main type Id / 100; ShowOptions bit 4 notes, 6 flags, 7 paper number.
    void AddType(int Id, int DependentOn = 0, int Show = 0, const QString &CustomFlds = QString())
    {
        // Main type comes from integer division: 302 / 100 gives 3. CustomFlds is filled in last,
        // so a percent sign inside it is not taken for a placeholder. A failed assertion leaves
        // this helper only, not the calling test.
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                      "MainType, DocNoFormat, DependentOn, ShowOptions, CustomFlds) VALUES (%1, '%1', "
                                      "'فاتورة تجربة', 'Test invoice', %2, '####', %3, %4, '%5')")
                           .arg(Id)
                           .arg(Id / 100)
                           .arg(DependentOn)
                           .arg(Show)
                           .arg(CustomFlds)),
                  0);
    }
    TTestDocForm *Open(int Type)
    {
        TTestDocForm::NextType = Type;
        auto *f = MakeForm<TTestDocForm>();
        // Forms owns the window through a unique_ptr; if closing also deleted it, it would be
        // destroyed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        Forms.emplace_back(f);
        return f;
    }
    static void Ctrl(TFrm_DocForm *F, int Key) { F->DoCtrlKey(Key); }
    static void Alt(TFrm_DocForm *F, int Key) { F->DoAltKey(Key); }
    static QString Position(TFrm_DocForm *F) { return F->StatusPanelText(2); }

    ScopedHook<TMsgBox> Answers;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;
    QStringList Shown;
    TMsgBoxButton Answer = msbYes;
    // Owns the opened windows, so a pointer from Open is valid until this is cleared or TearDown
    // runs.
    std::vector<std::unique_ptr<QWidget>> Forms;
    ScopedHook<TAbstractDbEngine *> WorkHook;
};

} // namespace formtest

// The document window with its header controls and line grid, as a person sees it: three
// lines in English and in Arabic, saved and drawn offscreen.

#include <QTest>
#include <QVBoxLayout>

#include "DocFormFixture.h"
#include "LineDocFixture.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/BasicDataManager.h"
#include "support/TestEnv.h"

namespace formtest {
namespace {

// A document window with lines: the header above the grid of the lines.
class TLinesDocForm : public TFrm_DocForm
{
public:
    using TFrm_DocForm::TFrm_DocForm;
    int GetDocTypeId() const override { return 301; }
    TDocModuleClass GetModuleClass() const override
    {
        return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<linedoc::TLineModule>(Type); };
    }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = 391;
        ADesignLang = loLatin;
    }
    // Gives null when the window holds no document or one of another class; OpenWithLines uses the
    // result unchecked.
    linedoc::TLineDoc *LineDoc() const { return dynamic_cast<linedoc::TLineDoc *>(Doc()); }

    TVStringGrid *Grid = nullptr;
    // Both managers are members of the derived class, so they are destroyed before the base window
    // and the grid that hangs under its panel.
    std::unique_ptr<TBasicDataManager> Header;
    std::unique_ptr<linedoc::TLineGridManager> Lines;

protected:
    // The header and the grid listen to the module from before its first document.
    void AfterCreateMoule() override
    {
        auto *l = new QVBoxLayout(PanMainBack);
        l->setContentsMargins(4, 4, 4, 4);
        Grid = new TVStringGrid(PanMainBack);
        Grid->setObjectName(QStringLiteral("Grid1"));
        l->addWidget(Grid, 1);
        Header = std::make_unique<TBasicDataManager>(Module());
        // The grid must exist by now, since the manager is built on it; that is why it is created
        // and laid out first.
        Lines = TDocGridManager::Make<linedoc::TLineGridManager>(Doc(), 2, static_cast<TCustomVStringGrid *>(Grid));
        // Fields 1 to 3 are both shown and editable. The test below finds them in grid columns 1
        // to 3, as code, name and quantity.
        Lines->SetDisplayFields({1, 2, 3});
        Lines->SetEditFields({1, 2, 3});
    }
    void MyCreate() override
    {
        // The base call has to come first: Header is made in AfterCreateMoule, which must have run
        // before its controls can be created and filled.
        TFrm_DocForm::MyCreate();
        Header->CreateControls();
        Header->PutData();
        const int widths[] = {24, 120, 320, 100};
        // The second bound keeps the loop inside a grid that has fewer than four columns.
        for (int i = 0; i < 4 && i < Grid->Columns()->Count(); ++i)
            Grid->Columns()->Items(i)->SetWidth(widths[i]);
    }
};

class DocFormPictureTest : public DocFormTest
{
protected:
    // A window of each language with a saved document of three lines.
    TLinesDocForm *OpenWithLines(TLangOption Lang)
    {
        // Language and texts are set before the window is built, so that its captions are made in
        // the right language from the start.
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        auto *f = MakeForm<TLinesDocForm>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        Forms.emplace_back(f);
        f->resize(900, 520);
        f->show();
        linedoc::TLineDoc *d = f->LineDoc();
        for (quint32 item : {1u, 2u, 3u}) {
            auto *line = static_cast<linedoc::TLine *>(d->Lines->AddItem(item));
            // The quantities become 2.5, 5 and 7.5 for items 1, 2 and 3.
            line->SetQty(double(item) * 2.5);
        }
        d->Data()->SetDocNotes(Lang == loArabic ? QStringLiteral("تسليم صباح الأحد") : QStringLiteral("Deliver on Sunday"));
        // Saves through the window's own key handler, which gives nothing back here; the test
        // checks the document id to see whether it worked.
        f->DoCtrlKey('S');
        return f;
    }
};

TEST_F(DocFormPictureTest, WindowWithThreeLinesInEnglishAndArabic)
{
    ASSERT_TRUE(linedoc::AddLineDocType(*Engine, 301, 3));
    // Sets bits 4, 6 and 7, which is 16 + 64 + 128 = 208, to show notes, flags and paper number.
    // The assertion stops on a negative result; zero changed rows would pass.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=%1 WHERE DocTypeId=301").arg((1 << 4) | (1 << 6) | (1 << 7))), 0);
    struct Case
    {
        TLangOption Lang;
        const char *File;
        QString Name1;
    };
    const Case cases[] = {{loLatin, "document-window-en.png", QStringLiteral("Item 1")},
                          {loArabic, "document-window-ar.png", QStringLiteral("صنف 1")}};
    // Both passes use one database and the first window stays open, so the second pass saves the
    // second document of the type.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        TLinesDocForm *f = OpenWithLines(c.Lang);
        ASSERT_GT(f->Doc()->DocId(), 0);
        // One argument fills both places: the English pass expects "1 / 1" and the Arabic pass "2
        // / 2", the newest document being the last.
        EXPECT_EQ(f->StatusPanelText(2), QStringLiteral("%1 / %1").arg(c.Lang == loLatin ? 1 : 2));
        EXPECT_EQ(f->Grid->CellText(1, 1), QStringLiteral("A001"));
        EXPECT_EQ(f->Grid->CellText(2, 1), c.Name1);
        // Column 3 of the third line holds its quantity, 3 * 2.5 = 7.5, shown without padding
        // zeros.
        EXPECT_EQ(f->Grid->CellText(3, 3), QStringLiteral("7.5"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // The name is joined with a hyphen and not a folder, giving for example
        // screenshots-document-window-en.png in the build directory. The picture is for people to
        // look at; nothing compares it.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
    }
}

} // namespace
} // namespace formtest

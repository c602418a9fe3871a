/*
 * Adds a group of eight prescription edits to the customers window and keeps them in step with the
 * lines of FCustomData. Moving to a record or starting a new one runs the base step, then fills
 * the edits through FOptics; typing goes the other way at once, through EdtIPDChange into
 * FCustomData. Each edit carries its index in its Tag property, so one handler serves them all.
 * Saving checks the ranges first and leaves the writing to the base window.
 */
#include "variants/optics/OpticsCustForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The index an edit stands for is its tag less this.
constexpr int FirstTag = 10;

} // namespace

TOptics_FrmCusts::TOptics_FrmCusts(QWidget *AOwner) : TSale_FrmCusts(AOwner)
{
    setObjectName(QStringLiteral("Optics_FrmCusts"));
    GrpOptics = new QGroupBox(GroupBox1);
    GrpOptics->setObjectName(QStringLiteral("GrpOptics"));
    auto *g = new QGridLayout(GrpOptics);
    auto label = [this](const char *Name) {
        auto *l = new QLabel(GrpOptics);
        l->setObjectName(QLatin1String(Name));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto edit = [this](const char *Name, int Tag) {
        auto *e = new TMyEdit(GrpOptics);
        e->setObjectName(QLatin1String(Name));
        // The tag less FirstTag must equal the edit's place in Edits(): tag 12 gives index 2, the
        // left sphere. A mismatch would put the text under another value's key.
        e->setProperty("Tag", Tag);
        e->setMaxLength(15);
        e->setMinimumWidth(70);
        e->setAlignment(Qt::AlignCenter);
        // Signed numbers read with the sign first in both languages.
        e->setLayoutDirection(Qt::LeftToRight);
        connect(e, &QLineEdit::textChanged, this, [this, e] { EdtIPDChange(e); });
        return e;
    };
    LblIPD = label("LblIPD");
    EdtIPD = edit("EdtIPD", 10);
    LblADD = label("LblADD");
    EdtADD = edit("EdtADD", 11);
    g->addWidget(LblIPD, 0, 0);
    g->addWidget(EdtIPD, 0, 1);
    g->addWidget(LblADD, 0, 2);
    g->addWidget(EdtADD, 0, 3);
    LblSph = label("LblSph");
    LblCyl = label("LblCyl");
    LblAxis = label("LblAxis");
    g->addWidget(LblSph, 1, 1);
    g->addWidget(LblCyl, 1, 2);
    g->addWidget(LblAxis, 1, 3);
    // The right eye first, as a prescription reads.
    LblRight = label("LblRight");
    // Built before the left eye but tagged after it: the tag, not the order of creation, decides
    // the index, so 15 gives index 5.
    EdtSph_R = edit("EdtSph_R", 15);
    EdtCyl_R = edit("EdtCyl_R", 16);
    EdtAxis_R = edit("EdtAxis_R", 17);
    g->addWidget(LblRight, 2, 0);
    g->addWidget(EdtSph_R, 2, 1);
    g->addWidget(EdtCyl_R, 2, 2);
    g->addWidget(EdtAxis_R, 2, 3);
    LblLeft = label("LblLeft");
    EdtSph_L = edit("EdtSph_L", 12);
    EdtCyl_L = edit("EdtCyl_L", 13);
    EdtAxis_L = edit("EdtAxis_L", 14);
    g->addWidget(LblLeft, 3, 0);
    g->addWidget(EdtSph_L, 3, 1);
    g->addWidget(EdtCyl_L, 3, 2);
    g->addWidget(EdtAxis_L, 3, 3);
    g->setRowStretch(4, 1);
    // Beside the sales data, at the top of the window's data.
    FGrid->addWidget(GrpOptics, 0, 4, 6, 1, Qt::AlignTop);
    // EdtIPDChange and DisplayCustomData use FOptics without a null check, so it has to exist
    // before either runs.
    CreateCustomData();
}

TOptics_FrmCusts::~TOptics_FrmCusts() = default;

std::array<TMyEdit *, OpticsPropCount> TOptics_FrmCusts::Edits() const
{
    return {EdtIPD, EdtADD, EdtSph_L, EdtCyl_L, EdtAxis_L, EdtSph_R, EdtCyl_R, EdtAxis_R};
}

void TOptics_FrmCusts::CreateCustomData()
{
    FOptics = std::make_unique<TMyOpticsDataCust>();
}

void TOptics_FrmCusts::DisplayCustomData()
{
    FOptics->SetText(FCustomData.join(QLatin1Char('\n')));
    // setText fires textChanged and so EdtIPDChange. A stored value longer than the edit's 15
    // characters is shown cut, and without this flag the cut text would replace the stored one.
    FDisplaying = true;
    const auto edits = Edits();
    for (int i = 0; i < OpticsPropCount; ++i)
        edits[size_t(i)]->setText(FOptics->GetProps(i));
    FDisplaying = false;
}

void TOptics_FrmCusts::EdtIPDChange(TMyEdit *Edit)
{
    if (FDisplaying || !Edit)
        return;
    const int index = Edit->property("Tag").toInt() - FirstTag;
    // The lines as they are now (other keys of the custom data stay as they were).
    FOptics->SetText(FCustomData.join(QLatin1Char('\n')));
    // An equal text leaves FCustomData as it is, so its lines are not rebuilt.
    if (FOptics->GetProps(index) == Edit->text())
        return;
    FOptics->SetProps(index, Edit->text());
    FCustomData = FOptics->Lines().ToStringList();
}

void TOptics_FrmCusts::Table1RecordMoved()
{
    // The base goes first, as the edits are filled from the FCustomData it leaves behind.
    TSale_FrmCusts::Table1RecordMoved();
    DisplayCustomData();
}

bool TOptics_FrmCusts::DoNew()
{
    if (!TSale_FrmCusts::DoNew())
        return false;
    DisplayCustomData();
    return true;
}

bool TOptics_FrmCusts::DoSave()
{
    // Checked in index order, so the left eye comes before the right; the first refused value ends
    // the save before the base is reached. An empty text passes.
    const auto edits = Edits();
    for (int i = 0; i < OpticsPropCount; ++i) {
        const QString refused = OpticsValueRefusal(i, edits[size_t(i)]->text());
        if (refused.isEmpty())
            continue;
        MsgWarn(refused);
        edits[size_t(i)]->setFocus();
        return false;
    }
    return TSale_FrmCusts::DoSave();
}

void TOptics_FrmCusts::LoadFormStrings()
{
    TSale_FrmCusts::LoadFormStrings();
    ApplyFormTexts(this, FLang,
                   {{"GrpOptics", "Optics Data", "بيانات النظارة"},
                    {"LblIPD", "IPD", "IPD"},
                    {"LblADD", "ADD", "ADD"},
                    {"LblLeft", "Left", "يسار"},
                    {"LblRight", "Right", "يمين"},
                    {"LblSph", "Sph", "Sph"},
                    {"LblCyl", "Cyl", "Cyl"},
                    {"LblAxis", "Axis", "Axis"}});
}

TOptics_FrmCustsPopup::TOptics_FrmCustsPopup(QWidget *AOwner) : TOptics_FrmCusts(AOwner)
{
    // Set once the base constructors are done, so they do not see it.
    FPopup = true;
}

void RegisterOpticsCustForms()
{
    RegisterFormClass<TOptics_FrmCusts>(QStringLiteral("TOptics_FrmCusts"), true, QStringLiteral("TSale_FrmCusts"));
    RegisterFormClass<TOptics_FrmCustsPopup>(QStringLiteral("TOptics_FrmCustsPopup"), false,
                                             QStringLiteral("TOptics_FrmCusts"));
    // Has to match the name registered just above.
    FFrmCustsPopupClass = QStringLiteral("TOptics_FrmCustsPopup");
}

/*
 * Builds two settings sheets: one for formats, currency and general options, one for how items
 * behave in documents. Each sheet makes its controls in its constructor, fills them from the work
 * list in PutDataToControls and writes them back in GetDataFromControls, mostly through the base's
 * common rules. Where controls depend on each other, a small handler keeps them in step: the
 * currency factor sets the money decimals, and quick saving rules out the option that hides the
 * stock. Hidden and disabled controls take part in both directions as well, so their stored values
 * survive a save.
 */
#include "admin/settings/SettingsLocals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "appcore/AppBaseHelper.h"
#include "controls/MyEdit.h"

// ---------------------------------------------------------------------------------
// Local settings

TAdmin_FrmSettingsLocals::TAdmin_FrmSettingsLocals(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsLocals"));
    SetSheetCaption({"Local settings", "الاعدادات المحلية"});
    QWidget *c = ClientArea();
    // The layout is made here, before any control is added, because this sheet has a row of
    // buttons above a stack of pages instead of one plain column.
    auto *v = new QVBoxLayout(c);
    auto *buttons = new QHBoxLayout();
    BtnFormats = new QPushButton(c);
    BtnFormats->setObjectName(QStringLiteral("BtnFormats"));
    BtnOthers = new QPushButton(c);
    BtnOthers->setObjectName(QStringLiteral("BtnOthers"));
    // The two buttons act as tabs: being checkable and auto-exclusive under the same parent, one
    // of them stays pressed. Auto-default is off so that Enter does not press one of them in a
    // dialog.
    for (QPushButton *b : {BtnFormats, BtnOthers}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // These buttons were not made by AddButton, so their texts must be handed over for the change
    // of language.
    AddText(BtnFormats, {"Calendar and formats", "التقويم والتنسيقات"});
    AddText(BtnOthers, {"Other options", "خيارات أخرى"});
    v->addLayout(buttons);
    Groups = new QStackedWidget(c);
    Groups->setObjectName(QStringLiteral("Groups"));
    v->addWidget(Groups, 1);

    QGroupBox *g1 = AddGroup(Groups, QStringLiteral("GrpFormats"), {"Calendar and formats", "التقويم والتنسيقات"});
    // The order of the two addWidget calls gives the pages their indexes, 0 for the formats and 1
    // for the other options; the button handlers below rely on them.
    Groups->addWidget(g1);
    // The entries are themselves the stored values, found again by their text. Rewording one would
    // leave a stored value without a match, which is why they are not translated.
    CmbDateFormat = AddCombo(g1, QStringLiteral("CmbDateFormat"), {"Date format", "تنسيق التاريخ"},
                             {"dd/mm/yyyy", "yyyy/mm/dd", "dd-mm-yyyy", "yyyy-mm-dd", "system"});
    CmbTimeFormat = AddCombo(g1, QStringLiteral("CmbTimeFormat"), {"Time format", "تنسيق الوقت"},
                             {"hh:mm", "hh:mm AMPM", "hh:mm:ss", "hh:mm:ss AMPM", "system"});
    // Unlike the two formats above, the calendar is stored as a position: 0 for the first entry, 1
    // for the second. The user cannot change it here, but it is still shown and saved.
    CmbDateType = AddCombo(g1, QStringLiteral("CmbDateType"), {"Calendar", "التقويم"}, {"Gregorian", "hijri"});
    CmbDateType->setEnabled(false);
    // Every entry must be a 1 followed by zeros, because the number of decimals is taken from the
    // length of the text.
    CmbCurrencyFactor = AddCombo(g1, QStringLiteral("CmbCurrencyFactor"), {"Fraction units per currency unit",
                                                                           "عدد أجزاء العملة"},
                                 {"100", "1000", "10000"});
    // Each entry stands at the position equal to its number, and loading and saving use the
    // position as the value. Keep the list gapless from 0. It is disabled because the factor
    // chooses it.
    CmbCurrencyDigits = AddCombo(g1, QStringLiteral("CmbCurrencyDigits"), {"Money decimals", "عدد الخانات العشرية"},
                                 {"0", "1", "2", "3", "4", "5", "6"});
    CmbCurrencyDigits->setEnabled(false);
    EdtCurrencyName = AddEdit(g1, QStringLiteral("EdtCurrencyName"), {"Currency name (Arabic)", "اسم العملة عربي"});
    EdtFractCurrencyName =
        AddEdit(g1, QStringLiteral("EdtFractCurrencyName"), {"Fraction name (Arabic)", "اسم الجزء عربي"});
    EdtCurrNameL = AddEdit(g1, QStringLiteral("EdtCurrNameL"), {"Currency name (Latin)", "اسم العملة لاتيني"});
    EdtFractCurrNameL =
        AddEdit(g1, QStringLiteral("EdtFractCurrNameL"), {"Fraction name (Latin)", "اسم الجزء لاتيني"});
    // Typed names are limited to 50 characters each.
    for (QLineEdit *e : {EdtCurrencyName, EdtFractCurrencyName, EdtCurrNameL, EdtFractCurrNameL})
        e->setMaxLength(50);
    qobject_cast<QVBoxLayout *>(g1->layout())->addStretch(1);

    QGroupBox *g2 = AddGroup(Groups, QStringLiteral("GrpOthers"), {"Other options", "خيارات أخرى"});
    Groups->addWidget(g2);
    // A number edit would show 0 for a missing key and save it; this one stays empty.
    EdtSearchListCount = AddEdit(g2, QStringLiteral("EdtSearchListCount"), {"Number of search results", "عدد نتائج البحث"});
    // The pattern accepts an empty field and at most six digits, so the largest count that can be
    // typed is 999999. The edit owns the validator and deletes it.
    EdtSearchListCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EdtSearchListCount));
    AddLabel(g2, QStringLiteral("LblSearchListNote"),
             {"Large values slow down remote networks", "القيم الكبيرة تبطئ الشبكات البعيدة"});
    ChkFormsCash = AddCheck(g2, QStringLiteral("ChkFormsCash"),
                            {"Faster window loading for slow networks", "تسريع تحميل النوافذ للشبكات البطيئة"});
    ChkUseThousandsSep = AddCheck(g2, QStringLiteral("ChkUseThousandsSep"), {"Thousands separator", "فاصل الآلاف"});
    // Hidden, yet still loaded and saved like the visible boxes.
    ChkUseThousandsSep->hide();
    ChkAddNewDocAtOpen = AddCheck(g2, QStringLiteral("ChkAddNewDocAtOpen"),
                                  {"Start a new document when a document window opens",
                                   "بدء مستند جديد عند فتح نافذة المستند"});
    ChkRepStartToday =
        AddCheck(g2, QStringLiteral("ChkRepStartToday"), {"Reports start with today's date", "التقارير تبدأ بتاريخ اليوم"});
    ChkFormsScalling = AddCheck(g2, QStringLiteral("ChkFormsScalling"),
                                {"Scale windows to the screen size", "ملاءمة النوافذ لحجم الشاشة"});
    // Also hidden; its state comes from the application helper and not from the work list.
    ChkFormsScalling->hide();
    qobject_cast<QVBoxLayout *>(g2->layout())->addStretch(1);

    connect(BtnFormats, &QPushButton::clicked, this, [this] { Groups->setCurrentIndex(0); });
    connect(BtnOthers, &QPushButton::clicked, this, [this] { Groups->setCurrentIndex(1); });
    // setChecked does not emit clicked, so no page is switched here. None needs to be: the stack
    // already shows page 0, the first one added.
    BtnFormats->setChecked(true);
    // activated comes from a choice of the user and not from setCurrentIndex. Loading a stored
    // factor therefore does not overwrite the stored decimals: factor 100 with 3 decimals is shown
    // as it was saved.
    connect(CmbCurrencyFactor, &QComboBox::activated, this, [this] { FactorChosen(); });
}

// The windows list keeps one class per window number, so this number must stay distinct from those
// of the other sheets (9029 below, for example) for the sheet to be found under its own name.
void TAdmin_FrmSettingsLocals::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9016;
    ADesignLang = loLatin;
}

// Derives the decimals from the number of zeros in the chosen factor: "1000" has four characters,
// so 4 - 1 = 3 and the entry "3" is chosen; "100" gives 2.
void TAdmin_FrmSettingsLocals::FactorChosen()
{
    // Without a choice the text would be empty and the length less one would be -1, so the
    // decimals are left alone.
    if (CmbCurrencyFactor->currentIndex() >= 0)
        CmbCurrencyDigits->setCurrentIndex(
            CmbCurrencyDigits->findText(QString::number(CmbCurrencyFactor->currentText().size() - 1)));
}

// Fills both pages, whichever is in front. The currency names and the search count go in as stored
// text, while the calendar, the decimals and the factor are read as numbers and checked against
// their lists.
void TAdmin_FrmSettingsLocals::PutDataToControls()
{
    PutComboText(CmbDateFormat, QStringLiteral("DateFormat"));
    PutComboText(CmbTimeFormat, QStringLiteral("TimeFormat"));
    // Anything but a stored 1 shows the first entry.
    CmbDateType->setCurrentIndex(IntValue(QStringLiteral("DateType"), 0) == 1 ? 1 : 0);
    // -1 stands for a missing or non-numeric value. Only 0 to 6 match one of the seven entries; a
    // stored 7, like -1, leaves the list without a choice.
    const int digits = IntValue(QStringLiteral("CurrencyDigits"), -1);
    CmbCurrencyDigits->setCurrentIndex(digits >= 0 && digits < CmbCurrencyDigits->count() ? digits : -1);
    // A missing factor is shown as 100. A number that is not in the list, such as 500, is not
    // found and leaves no choice.
    CmbCurrencyFactor->setCurrentIndex(
        CmbCurrencyFactor->findText(QString::number(IntValue(QStringLiteral("CurrencyFactor"), 100))));
    PutText(EdtCurrencyName, QStringLiteral("CurrencyName"));
    PutText(EdtFractCurrencyName, QStringLiteral("FractCurrencyName"));
    PutText(EdtCurrNameL, QStringLiteral("CurrNameL"));
    PutText(EdtFractCurrNameL, QStringLiteral("FractCurrNameL"));
    PutText(EdtSearchListCount, QStringLiteral("SearchListCount"));
    PutCheck(ChkFormsCash, QStringLiteral("FormsCash"));
    PutCheck(ChkUseThousandsSep, QStringLiteral("UseThousandsSep"));
    PutCheck(ChkAddNewDocAtOpen, QStringLiteral("AddNewDocAtOpen"));
    PutCheck(ChkRepStartToday, QStringLiteral("RepStartToday"));
    // The scale is kept by the application helper, so it is asked directly; without a helper the
    // box is unticked.
    ChkFormsScalling->setChecked(AppBaseHelper && AppBaseHelper->GetFormsScale());
}

// Writes both pages, whichever is in front. Lists without a choice get a usable number before they
// are written, so that no -1 reaches the settings for the calendar, the decimals or the factor.
void TAdmin_FrmSettingsLocals::GetDataFromControls()
{
    // Taken first because the decimals fall back on it. With neither list chosen the factor is
    // "100" and the decimals become its length less one, 2, so the two saved values agree.
    const QString factor = CmbCurrencyFactor->currentIndex() >= 0 ? CmbCurrencyFactor->currentText()
                                                                   : QStringLiteral("100");
    GetComboText(CmbDateFormat, QStringLiteral("DateFormat"));
    GetComboText(CmbTimeFormat, QStringLiteral("TimeFormat"));
    // Position -1 (no choice) is saved as 0, the first calendar.
    SetValue(QStringLiteral("DateType"), QString::number(std::max(0, CmbDateType->currentIndex())));
    // With no decimals chosen the digits of the factor are saved, never -1.
    const int digits = CmbCurrencyDigits->currentIndex() >= 0 ? CmbCurrencyDigits->currentIndex()
                                                               : int(factor.size()) - 1;
    SetValue(QStringLiteral("CurrencyDigits"), QString::number(digits));
    GetCheck(ChkFormsCash, QStringLiteral("FormsCash"));
    GetCheck(ChkUseThousandsSep, QStringLiteral("UseThousandsSep"));
    GetCheck(ChkAddNewDocAtOpen, QStringLiteral("AddNewDocAtOpen"));
    GetCheck(ChkRepStartToday, QStringLiteral("RepStartToday"));
    GetText(EdtFractCurrencyName, QStringLiteral("FractCurrencyName"));
    GetText(EdtCurrencyName, QStringLiteral("CurrencyName"));
    GetText(EdtFractCurrNameL, QStringLiteral("FractCurrNameL"));
    GetText(EdtCurrNameL, QStringLiteral("CurrNameL"));
    // An emptied count removes the key instead of writing a 0, so the stored count stays in force.
    GetText(EdtSearchListCount, QStringLiteral("SearchListCount"));
    // Handed straight to the helper while the controls are being collected; it does not pass
    // through the work list.
    if (AppBaseHelper)
        AppBaseHelper->SetFormsScale(ChkFormsScalling->isChecked());
    SetValue(QStringLiteral("CurrencyFactor"), factor);
}

// ---------------------------------------------------------------------------------
// Document items

TAdmin_FrmSettingsDocItems::TAdmin_FrmSettingsDocItems(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsDocItems"));
    SetSheetCaption({"Items in documents", "الأصناف في المستندات"});
    // Each tab page below gets its box layout with the first control added to it. The code further
    // down that fetches a page's layout depends on that, so a new page needs a control before its
    // stretch.
    QTabWidget *tabs = AddTabs(ClientArea(), QStringLiteral("Tab1"));
    QWidget *pSearch = AddPage(tabs, QStringLiteral("TsSearch"), {"Search in the document", "البحث في المستند"});
    // The position of a choice is what gets stored: "Any part of the name" is saved as 1. New
    // choices belong at the end, since moving the existing ones would change the meaning of saved
    // settings. This holds for every radio group of the sheet.
    RgItemSearchType = AddRadio(pSearch, QStringLiteral("RgItemSearchType"), {"How to search", "طريقة البحث"},
                                {{"Start of the name", "بداية الاسم"},
                                 {"Any part of the name", "أي جزء من الاسم"},
                                 {"Starts of the words", "بدايات الكلمات"}});
    RgItemSearchName = AddRadio(pSearch, QStringLiteral("RgItemSearchName"), {"Name searched", "الاسم الذي يبحث فيه"},
                                {{"By the current language", "حسب اللغة الحالية"}, {"Both languages", "اللغتين"}});
    ChkItemSearchQty = AddCheck(pSearch, QStringLiteral("ChkItemSearchQty"),
                                {"Show the quantity column in the search", "اظهار عمود الكمية في البحث"});
    ChkItemSearchHideZeroQ = AddCheck(pSearch, QStringLiteral("ChkItemSearchHideZeroQ"),
                                      {"Hide items without quantity", "اخفاء الأصناف التي ليس لها كمية"});
    ChkItemNameSensitive = AddCheck(pSearch, QStringLiteral("ChkItemNameSensitive"),
                                    {"Take the letter case into account", "مراعاة حالة الأحرف"});
    ChkItemNameSrchLanOnly = AddCheck(pSearch, QStringLiteral("ChkItemNameSrchLanOnly"),
                                      {"Apply on the local network only", "التطبيق على الشبكة المحلية فقط"});

    QWidget *pRepeat = AddPage(tabs, QStringLiteral("TsRepeat"), {"Repetition and merging", "التكرار والدمج"});
    RgChkRepeatedItemsMethod =
        AddRadio(pRepeat, QStringLiteral("RgChkRepeatedItemsMethod"), {"Repeated items", "الأصناف المكررة"},
                 {{"No check", "بدون فحص"}, {"Check on saving", "الفحص عند الحفظ"}});
    // Stored under a key of its own, apart from the check above; neither group changes or disables
    // the other.
    RgChkRepeatedItemsAction =
        AddRadio(pRepeat, QStringLiteral("RgChkRepeatedItemsAction"), {"Merge options", "خيارات الدمج"},
                 {{"Merge after a notice", "الدمج بعد التنبيه"},
                  {"Merge automatically", "الدمج تلقائيا"},
                  {"Merge automatically by units", "الدمج تلقائيا حسب الوحدات"}});

    QWidget *pAlerts = AddPage(tabs, QStringLiteral("TsAlerts"), {"Alerts", "التنبيهات"});
    EdtItemErrorSound = AddEdit(pAlerts, QStringLiteral("EdtItemErrorSound"), {"Alert sound file", "ملف صوت التنبيه"});
    // Read-only, so the field changes through the two buttons and the loading of the stored value,
    // not by typing.
    EdtItemErrorSound->setReadOnly(true);
    // A row of its own puts the two buttons side by side; AddButton would add each to the page's
    // column. It must come after the edit, which gives the page its layout and has to stand above
    // the buttons.
    auto *row = new QHBoxLayout();
    BtnChooseSound = new QPushButton(pAlerts);
    BtnChooseSound->setObjectName(QStringLiteral("BtnChooseSound"));
    BtnClearSound = new QPushButton(pAlerts);
    BtnClearSound->setObjectName(QStringLiteral("BtnClearSound"));
    row->addWidget(BtnChooseSound);
    row->addWidget(BtnClearSound);
    row->addStretch(1);
    qobject_cast<QVBoxLayout *>(pAlerts->layout())->addLayout(row);
    AddText(BtnChooseSound, {"Choose...", "اختيار..."});
    AddText(BtnClearSound, {"Clear", "مسح"});
    ChkItemNotifyNotExists = AddCheck(pAlerts, QStringLiteral("ChkItemNotifyNotExists"),
                                      {"Sound alert when an unregistered item is used",
                                       "تنبيه صوتي عند استخدام صنف غير مسجل"});
    ChkChkBarcodeQty = AddCheck(pAlerts, QStringLiteral("ChkChkBarcodeQty"),
                                {"Review quantity errors when the barcode reader is used",
                                 "مراجعة أخطاء الكمية عند استخدام قارئ الباركود"});
    ChkNotifyItemNoStock = AddCheck(pAlerts, QStringLiteral("ChkNotifyItemNoStock"),
                                    {"Immediate alert when the stock is insufficient", "تنبيه فوري عند عدم كفاية الرصيد"});
    // This box and the two hidden ones on the last page keep their place in loading and saving,
    // though the user does not see them.
    ChkNotifyItemNoStock->hide();

    QWidget *pOther = AddPage(tabs, QStringLiteral("TsOther"), {"Other", "أخرى"});
    ChkAutoSaveDoc = AddCheck(pOther, QStringLiteral("ChkAutoSaveDoc"),
                              {"Backup saving of the documents' data", "حفظ احتياطي لبيانات المستندات"});
    ChkAutoSaveDoc->hide();
    ChkUserCCLink = AddCheck(pOther, QStringLiteral("ChkUserCCLink"),
                             {"Link the user with the cost centres", "ربط المستخدم بمراكز التكلفة"});
    ChkUserCCLink->hide();
    ChkNoDocItemStock = AddCheck(pOther, QStringLiteral("ChkNoDocItemStock"),
                                 {"Do not show the item's stock in documents", "عدم اظهار رصيد الصنف في المستندات"});
    ChkSlowStockQuickSave = AddCheck(pOther, QStringLiteral("ChkSlowStockQuickSave"), {"Quick saving", "الحفظ السريع"});
    AddLabel(pOther, QStringLiteral("LblQuickSaveNote"),
             {"With quick saving the movements must be rebuilt to obtain item reports",
              "مع الحفظ السريع يجب اعادة بناء الحركات للحصول على تقارير الأصناف"});
    // The stretch at the end of each page takes up the spare height, so the controls stay together
    // at the top.
    for (QWidget *p : {pSearch, pRepeat, pAlerts, pOther})
        qobject_cast<QVBoxLayout *>(p->layout())->addStretch(1);

    // toggled, not clicked: it is emitted for a change made by code as well, so loading a stored
    // value also updates the stock option.
    connect(ChkSlowStockQuickSave, &QCheckBox::toggled, this, [this](bool On) { QuickSaveToggled(On); });
    connect(BtnClearSound, &QPushButton::clicked, this, [this] { EdtItemErrorSound->clear(); });
    // A cancelled dialog hands over an empty name, which SoundFileChosen ignores.
    connect(BtnChooseSound, &QPushButton::clicked, this, [this] {
        SoundFileChosen(QFileDialog::getOpenFileName(this, QString(), QCoreApplication::applicationDirPath(),
                                                     QStringLiteral("Wave Files (*.wav)")));
    });
}

void TAdmin_FrmSettingsDocItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9029;
    ADesignLang = loLatin;
}

// Keeps the file name without its folder: "C:/Sounds/beep.wav" is shown and saved as "beep.wav".
// An empty name leaves the present one.
void TAdmin_FrmSettingsDocItems::SoundFileChosen(const QString &FileName)
{
    if (!FileName.isEmpty())
        EdtItemErrorSound->setText(QFileInfo(FileName).fileName());
}

// Quick saving and hiding the item's stock exclude each other. Switching it on unticks the stock
// option and locks it; switching it off unlocks the option but does not bring an earlier tick
// back.
void TAdmin_FrmSettingsDocItems::QuickSaveToggled(bool On)
{
    if (On)
        ChkNoDocItemStock->setChecked(false);
    ChkNoDocItemStock->setEnabled(!On);
}

// Loads all four pages at once. The hidden boxes must be loaded too: saving writes their ticks, so
// a box left out here would turn a stored "1" into "0".
void TAdmin_FrmSettingsDocItems::PutDataToControls()
{
    PutRadio(RgItemSearchType, QStringLiteral("ItemSearchType"), 0);
    PutRadio(RgItemSearchName, QStringLiteral("ItemSearchName"), 0);
    PutCheck(ChkItemSearchQty, QStringLiteral("ItemSearchQty"));
    PutCheck(ChkItemSearchHideZeroQ, QStringLiteral("ItemSearchHideZeroQ"));
    PutCheck(ChkItemNameSensitive, QStringLiteral("ItemNameSensitive"));
    PutCheck(ChkItemNameSrchLanOnly, QStringLiteral("ItemNameSrchLanOnly"));
    // Position 0, no check for repeated items, is shown when nothing usable is stored.
    PutRadio(RgChkRepeatedItemsMethod, QStringLiteral("ChkRepeatedItemsMethod"), 0);
    PutRadio(RgChkRepeatedItemsAction, QStringLiteral("ChkRepeatedItemsAction"), 0);
    PutText(EdtItemErrorSound, QStringLiteral("ItemErrorSound"));
    PutCheck(ChkItemNotifyNotExists, QStringLiteral("ItemNotifyNotExists"));
    PutCheck(ChkChkBarcodeQty, QStringLiteral("ChkBarcodeQty"));
    PutCheck(ChkNotifyItemNoStock, QStringLiteral("NotifyItemNoStock"));
    PutCheck(ChkAutoSaveDoc, QStringLiteral("AutoSaveDoc"));
    PutCheck(ChkUserCCLink, QStringLiteral("UserCCLink"));
    // Loaded before quick saving, so that the quick-saving rule has the last word when both are
    // stored as "1".
    PutCheck(ChkNoDocItemStock, QStringLiteral("NoDocItemStock"));
    // toggled is emitted only when the tick really changes. If the box was already ticked from an
    // earlier load, no signal comes, and a stock option just ticked from its stored "1" would stay
    // ticked; the direct call below settles that case.
    PutCheck(ChkSlowStockQuickSave, QStringLiteral("SlowStockQuickSave"));
    // The quick-saving box was filled through its own action: a stored "1" has unticked
    // and disabled the stock option.
    QuickSaveToggled(ChkSlowStockQuickSave->isChecked());
}

// Each control has a key of its own, so the order of these lines does not matter. What matters is
// that the keys match those of PutDataToControls.
void TAdmin_FrmSettingsDocItems::GetDataFromControls()
{
    // The key has its own "Chk" in front: control names are not simply the key with a prefix taken
    // off, so a key cannot be worked out by cutting the name.
    GetCheck(ChkChkBarcodeQty, QStringLiteral("ChkBarcodeQty"));
    GetText(EdtItemErrorSound, QStringLiteral("ItemErrorSound"));
    GetCheck(ChkItemSearchQty, QStringLiteral("ItemSearchQty"));
    GetCheck(ChkItemSearchHideZeroQ, QStringLiteral("ItemSearchHideZeroQ"));
    GetCheck(ChkItemNameSensitive, QStringLiteral("ItemNameSensitive"));
    GetCheck(ChkItemNameSrchLanOnly, QStringLiteral("ItemNameSrchLanOnly"));
    GetRadio(RgItemSearchType, QStringLiteral("ItemSearchType"));
    GetRadio(RgItemSearchName, QStringLiteral("ItemSearchName"));
    GetRadio(RgChkRepeatedItemsMethod, QStringLiteral("ChkRepeatedItemsMethod"));
    GetRadio(RgChkRepeatedItemsAction, QStringLiteral("ChkRepeatedItemsAction"));
    // A disabled box is written like any other. With quick saving on, it was unticked by
    // QuickSaveToggled, so "0" is saved here.
    GetCheck(ChkNoDocItemStock, QStringLiteral("NoDocItemStock"));
    GetCheck(ChkAutoSaveDoc, QStringLiteral("AutoSaveDoc"));
    GetCheck(ChkUserCCLink, QStringLiteral("UserCCLink"));
    GetCheck(ChkItemNotifyNotExists, QStringLiteral("ItemNotifyNotExists"));
    GetCheck(ChkNotifyItemNoStock, QStringLiteral("NotifyItemNoStock"));
    GetCheck(ChkSlowStockQuickSave, QStringLiteral("SlowStockQuickSave"));
}

// Both sheets become known to the settings window through this call, so it has to run before a
// window lists its sheets.
void RegisterLocalSettingsSheets()
{
    // Index 0 puts this sheet at the front even when others were registered earlier, while 100
    // puts the next one at the end. With one sheet X already there, the list becomes X preceded by
    // the local settings, then min(100, 2) = 2 places the document items after X.
    RegisterSettingsSheet<TAdmin_FrmSettingsLocals>(0, QStringLiteral("TAdmin_FrmSettingsLocals"));
    RegisterSettingsSheet<TAdmin_FrmSettingsDocItems>(100, QStringLiteral("TAdmin_FrmSettingsDocItems"));
}

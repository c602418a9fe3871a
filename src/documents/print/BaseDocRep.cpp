/*
 * Prints and previews one document through a report object that asks back for texts, line values
 * and pictures while it renders. Initialize has to run first: it creates the report, hooks its
 * events and loads the two layout lists. A job then goes from a layout id through SetRepId, which
 * loads a stored or built design, to PrintPrepare, which fits that design to the document's rows,
 * and on to DoPrinterJob or the preview window. FRepId names the design held by the report, with 0
 * for none. FPrintActionDepth and FJobSent join the jobs of one print action, so the document is
 * marked as printed once, at its end, if sheets went out.
 */
#include "documents/print/BaseDocRep.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <climits>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "documents/UserPrompts.h"
#include "documents/BaseDoc.h"
#include "documents/BaseDocType.h"
#include "documents/BaseModule.h"
#include "documents/DocDetAdaptor.h"
#include "documents/DocHelper.h"
#include "documents/print/BuiltLayouts.h"
#include "documents/print/RepItems.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportStorage.h"

using namespace report;

// Shared by all documents, as it is static. It can be replaced, or emptied to silence the message:
// DoPrinterJob tests it before calling.
std::function<void(const QString &Msg)> TBaseDocRep::FOnPrintError = [](const QString &Msg) {
    UserNotify(unError, Msg);
};

std::function<void(const QString &Msg)> TBaseDocRep::FOnPrintNotice = [](const QString &Msg) {
    UserNotify(unWarning, Msg);
};

namespace {

// Stands for "no particular printer" in the entries. SetupPrinterFor and DoPrinterJob compare with
// this exact text and turn it into an empty name, so a changed spelling would be looked up as a
// real printer.
const QString kDocRepDefaultPrinter = QStringLiteral("(Default Printer)");

// Calls a handler only while the object still has its document.
template <class F>
void WithRepDoc(TBaseDocRep *Rep, F &&Fn)
{
    if (Rep && Rep->Doc())
        Fn();
}

// Pads but does not cut: 7 gives "07", 123 stays "123".
QString DocRepPad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// A null document is accepted. The module is taken once, here, and the report itself does not
// exist until Initialize.
TBaseDocRep::TBaseDocRep(TBaseDoc *Doc) : FDoc(Doc), FModule(Doc ? Doc->Module() : nullptr) {}

TBaseDocRep::~TBaseDocRep()
{
    // The notifier goes first because its callback holds this object and would reload a design
    // into a report being torn down. The menu's actions hold this object as well.
    FRepModifyNotifier.reset();
    FRepListPrintSetting.reset();
    FRepListModule.reset();
    FDocReportsMenu.reset();
    if (FRepObj) {
        // Preview windows are closed and both engines detached while the report and the engines
        // still exist; the members are released after that.
        FRepObj->CloseNotifyDisplayForms();
        FRepObj->SetRenderEngine(nullptr);
        FRepObj->SetStorageEngine(nullptr);
    }
    FRepStorage.reset();
    FPrinterRender.reset();
    FRepObj.reset();
}

// The order matters: SetReportEvents does nothing without a report, and LoadRepList skips lists
// that have not been created.
void TBaseDocRep::Initialize()
{
    FRepObj = std::make_shared<TVReport>();
    // The preview (F7) shows the document in the program's preview window, as every report
    // does; without its window class the preview showed nothing and said nothing.
    FRepObj->SetRepDisplayClass(report::GetRepDisplayClass());
    try {
        // A missing cache list, or one of another class, leaves a null pointer. Stored layouts are
        // then not found, while built ones still load, since they do not come from this list.
        FDocRepList = dynamic_cast<TCacheRepDesignList *>(CacheManager().GetListByKey(ckRepDesigns));
    } catch (const std::exception &) {
        FDocRepList = nullptr;
    }
    SetReportEvents();
    FRepModifyNotifier = std::make_unique<TReportModifyNotifier>();
    FRepModifyNotifier->SetOnModify([this](quint32 RepId) { OnRepModify(RepId); });
    FRepListPrintSetting = std::make_unique<TRepItemsDoc>(FDoc);
    FRepListModule = std::make_unique<TRepItemsModule>(FDoc);
    CreateRepStorage();
    LoadRepList();
}

QWidget *TBaseDocRep::Form() const
{
    return FModule ? FModule->Form() : nullptr;
}

void TBaseDocRep::CreateRepStorage()
{
    // The engine through which design text is read. Both load methods hand it to the report before
    // they load.
    FRepStorage = CreateRepStorage_Ini();
}

void TBaseDocRep::LoadRepList()
{
    if (!FDoc)
        return;
    if (FRepListPrintSetting)
        FRepListPrintSetting->Load();
    if (FRepListModule)
        FRepListModule->Load();
}

// The handlers keep a plain pointer to this object. Each inner lambda may capture by reference
// because WithRepDoc runs it at once, before the handler's arguments go out of scope.
void TBaseDocRep::SetReportEvents()
{
    TVReport *r = FRepObj.get();
    if (!r)
        return;
    r->OnReadSystemField = [this](TVReportBase *, TVR_Field *Field, QString &Text) {
        WithRepDoc(this, [&] { RepReadSystemField(Field, Text); });
    };
    r->OnReadTextField = [this](TVReportBase *, int Code, QString &Text) {
        WithRepDoc(this, [&] { RepReadTextField(Code, Text); });
    };
    r->OnReadDataField = [this](TVReportBase *, int Row, int Code, QString &Text) {
        WithRepDoc(this, [&] { RepReadDataField(Row, Code, Text); });
    };
    r->OnReadBitmapField = [this](TVReportBase *, int Code, QImage &Picture, TVR_Canvas *) {
        WithRepDoc(this, [&] { RepReadBitmapField(Code, Picture); });
    };
    r->OnReadDataBitmap = [this](TVReportBase *, int Row, int Code, QImage &Picture, TVR_Canvas *) {
        WithRepDoc(this, [&] { RepReadDataBitmap(Row, Code, Picture); });
    };
    r->OnReadTextFmtFunc = [this](TVReportBase *, int FmtType, TVR_TxtFormatFunc &Func) {
        WithRepDoc(this, [&] { RepReadTextFmt(FmtType, Func); });
    };
    // Asked before a job from the preview's print button: the document must be saved,
    // unchanged and printable by this user.
    r->OnPrintPage = [this](TVReportBase *, int, bool &Skip) {
        WithRepDoc(this, [&] { Skip = !FModule || !FModule->CanUserPrint(); });
    };
    r->OnPrintRow = [](TVReportBase *, int, bool &) {};
    // Not wrapped in WithRepDoc: it looks at the renderer, and FinishPrintAction tests the
    // document itself.
    r->OnEndDoc = [this](TVReportBase *, TVR_Renderer *Renderer) { OnEndDoc(Renderer); };
}

// ---------------------------------------------------------------------------------
// Designs

bool TBaseDocRep::SetRepId(quint32 RepId)
{
    // An id of 0 means "keep what is loaded" and succeeds even when nothing is. Callers therefore
    // test FRepId for 0 afterwards, as DisplayReport and DoPrinterJob do.
    if (RepId == 0 || RepId == FRepId)
        return true;
    // Set before loading because LoadRepDesign takes the id from this field, also to tell a built
    // layout from a stored one.
    FRepId = RepId;
    if (LoadRepDesign())
        return true;
    // Nothing usable was loaded: the next request tries that layout again instead of
    // printing what the report held before as if it were that layout.
    FRepId = 0;
    return false;
}

bool TBaseDocRep::LoadRepDesign()
{
    if (FRepId == kBuiltLayoutRepId)
        return LoadBuiltDesign();
    // The list is filled on first use; an empty list is read again at the next request.
    if (FDocRepList && FDocRepList->Count() == 0)
        FDocRepList->Load();
    if (FRepId == 0 || !FRepObj)
        return false;
    TRepDesign *item = FDocRepList ? FDocRepList->ById(FRepId) : nullptr;
    QBuffer *stream = item ? item->GetData() : nullptr;
    if (!stream)
        return false;
    FRepObj->SetStorageEngine(FRepStorage);
    // The buffer comes from the cached design and is read again later, so it is rewound before the
    // load and once more after it.
    stream->seek(0);
    bool loaded = false;
    try {
        loaded = stream->size() > 0 && FRepObj->LoadFromStream(*stream);
    } catch (const std::exception &) {
        loaded = false;
    }
    stream->seek(0);
    // Freshly read fields have their designed heights again, so AutoExpandRepDbFields must be
    // allowed to run once more.
    FRepExpanded = false;
    FixMemoReportFields();
    if (TVR_SectionMain *main = FRepObj->Page()->GetMainDetails())
        main->AdjustSections();
    else
        FRepObj->Page()->AdjustSections();
    // A design of 100 bytes or less counts as unusable even if the report accepted it. HasDesign
    // applies the same limit, so the two must be changed together.
    return loaded && stream->size() > 100;
}

// Loads the layout generated for this kind of document, its type and its language. An empty text
// fails before the report is touched. Unlike a stored design it has no size limit, so the loader's
// result decides.
bool TBaseDocRep::LoadBuiltDesign()
{
    if (!FRepObj || !FDoc)
        return false;
    // The built layout goes through the design text, as a stored one does.
    QBuffer stream;
    stream.setData(BuiltLayoutDesign(GetRepType(), FDoc->DocType(), FDoc->Lang()));
    if (!stream.open(QIODevice::ReadOnly) || stream.size() == 0)
        return false;
    FRepObj->SetStorageEngine(FRepStorage);
    bool loaded = false;
    try {
        loaded = FRepObj->LoadFromStream(stream);
    } catch (const std::exception &) {
        loaded = false;
    }
    FRepExpanded = false;
    FixMemoReportFields();
    if (TVR_SectionMain *main = FRepObj->Page()->GetMainDetails())
        main->AdjustSections();
    return loaded;
}

void TBaseDocRep::OnRepModify(quint32 RepId)
{
    // Only the design now in the report matters here. A change to another layout is ignored.
    if (RepId == 0 || RepId != FRepId)
        return;
    // The cached text is stale: the item reads the changed design on its next use.
    if (FDocRepList) {
        FDocRepList->Clear();
        FDocRepList->Load();
    }
    LoadRepDesign();
}

// Searches the page header and footer, then the main section's header and footer, then the lines'
// band, and returns the first match. A code placed twice therefore gives the earlier one in that
// order. An empty ClassName accepts a field of any class. The report keeps ownership of the field.
TVR_Field *TBaseDocRep::GetFldByCode(int FieldCode, const QString &ClassName)
{
    if (!FRepObj)
        return nullptr;
    TVR_Page *page = FRepObj->Page();
    std::vector<TVR_Section *> sections{page->GetHeader(), page->GetFooter()};
    if (TVR_SectionMain *main = page->GetMainDetails()) {
        sections.push_back(main->GetHeader());
        sections.push_back(main->GetFooter());
    }
    sections.push_back(page->GetDetails());
    for (TVR_Section *sec : sections) {
        if (!sec)
            continue;
        for (int i = 0; i < sec->GetCount(); ++i) {
            TVR_Field *f = sec->GetFields(i).get();
            if (f->GetFieldCode() == FieldCode && (ClassName.isEmpty() || f->FieldClassName() == ClassName))
                return f;
        }
    }
    return nullptr;
}

// Looks in the lines' band alone, so a field with the same code in a header cannot be taken by
// mistake, as it could with GetFldByCode.
TVR_Field *TBaseDocRep::GetDetailsFldByCode(int FieldCode)
{
    TVR_Section *details = FRepObj ? FRepObj->Page()->GetDetails() : nullptr;
    if (!details)
        return nullptr;
    for (int i = 0; i < details->GetCount(); ++i)
        if (details->GetFields(i)->GetFieldCode() == FieldCode)
            return details->GetFields(i).get();
    return nullptr;
}

void TBaseDocRep::SetRepFieldMutiLine(TVR_Field *Field)
{
    // Null and fields that are not TVR_FText are left alone, because the cast gives null for both.
    if (auto *t = dynamic_cast<TVR_FText *>(Field)) {
        t->SetMultiLine(true);
        t->SetWordWrap(true);
    }
}

void TBaseDocRep::CheckMemoField(int FieldCode)
{
    if (TVR_Field *f = GetFldByCode(FieldCode))
        SetRepFieldMutiLine(f);
}

// Returns the height in pixels that the text needs when wrapped to the field's width. An empty
// text is measured as one space, so it still has the height of a line.
int TBaseDocRep::CalcFieldRect(TVR_FText *Field, const QString &Text, const QFont &Font)
{
    // Measured on a 96-dpi surface, the resolution the report's pixels are counted in.
    QImage work(1, 1, QImage::Format_RGB32);
    // 96 dots per inch is 96 / 0.0254, about 3780 dots per metre.
    work.setDotsPerMeterX(3780);
    work.setDotsPerMeterY(3780);
    QPainter p(&work);
    p.setFont(Font);
    // A very narrow field could round to 0 pixels, which leaves no width to wrap in. The huge
    // height of the rectangle keeps long texts from being limited.
    const int w = std::max(1, mm2Pix(Field->GetWidth()));
    const QRect r = p.fontMetrics().boundingRect(QRect(0, 0, w, INT_MAX / 2), Qt::AlignHCenter | Qt::TextWordWrap,
                                                 Text.isEmpty() ? QStringLiteral(" ") : Text);
    return r.height();
}

// Makes the lines' band high enough for the longest text this field has in any row. One height
// serves all rows, so a single long name makes every line taller.
void TBaseDocRep::AutoExpandDbTextField(TVR_FText *Field)
{
    if (!FRepObj || !Field)
        return;
    TVR_Section *details = FRepObj->Page()->GetDetails();
    const int rows = FRepObj->GetRowCount();
    // Needs the row count to be set already, and a field that lies in the lines' band itself.
    if (rows <= 0 || Field->GetWidth() == 0 || !details || Field->ParentSec() != details)
        return;
    const QFont font = FontToQFont(Field->GetFont());
    // The height of a single line is the yardstick: a field whose texts all fit on one line leaves
    // the design as it is.
    const int lineH = std::max(1, CalcFieldRect(Field, QStringLiteral("Ag"), font));
    int maxH = lineH;
    for (int row = 0; row < rows; ++row) {
        QString text;
        // Asks for the text in the way the report does when it renders, so what is measured is
        // what will be printed.
        RepReadDataField(row, Field->GetFieldCode(), text);
        maxH = std::max(maxH, CalcFieldRect(Field, text.trimmed(), font));
    }
    if (maxH <= lineH)
        return;
    // Adds one pixel between wrapped lines. With a line of 16 and a tallest text of 48 pixels this
    // gives 48 + 3 - 1 = 50 pixels, then turned into millimetres.
    const double newH = Pix2mm(maxH + maxH / lineH - 1);
    // Read before the loop, which may change this field's own height too.
    const double oldH = Field->GetHeight();
    // The whole band follows the grown field: texts take the same height and are centred, vertical
    // rules are stretched, and other rules move down to the new bottom edge. Otherwise the grid
    // around the lines would break.
    for (int i = 0; i < details->GetCount(); ++i) {
        TVR_Field *f = details->GetFields(i).get();
        if (auto *t = dynamic_cast<TVR_FCustomText *>(f)) {
            f->SetHeight(newH);
            t->SetVAlignment(vrtaMiddle);
        } else if (auto *l = dynamic_cast<TVR_FLine *>(f)) {
            if (l->GetLineType() == vrltVertical)
                f->SetHeight(newH);
            else
                f->SetTop(newH);
        }
    }
    // The band grows by as much as the field did: a field going from 5 to 13 takes a band of 20 to
    // 28. Sections and page count are worked out anew, since fewer lines now fit on a page.
    details->SetHeight(details->GetHeight() + newH - oldH);
    FRepObj->Page()->AdjustSections();
    FRepObj->ReCalcPagesCount();
}

void TBaseDocRep::AutoExpandRepDbField(int FieldCode)
{
    // A field that is missing or not bound to row data is skipped. One that is no TVR_FText
    // arrives as null, and AutoExpandDbTextField returns at once.
    TVR_Field *f = GetDetailsFldByCode(FieldCode);
    if (f && f->GetIsDbField())
        AutoExpandDbTextField(dynamic_cast<TVR_FText *>(f));
}

void TBaseDocRep::AutoExpandRepDbFields()
{
    // Runs once per loaded design, however often PrintPrepare is called. The flag is cleared when
    // a design is loaded.
    if (FRepExpanded || !FRepObj)
        return;
    FRepExpanded = true;
    TVR_Section *details = FRepObj->Page()->GetDetails();
    if (!details)
        return;
    std::vector<TVR_FText *> fields;
    // Takes the fields that show row data and that the design allows to expand.
    for (int i = 0; i < details->GetCount(); ++i)
        if (auto *t = dynamic_cast<TVR_FText *>(details->GetFields(i).get()))
            if (t->GetIsDbField() && t->GetCanExpand())
                fields.push_back(t);
    for (TVR_FText *t : fields)
        AutoExpandDbTextField(t);
}

// ---------------------------------------------------------------------------------
// Texts

void TBaseDocRep::GetRepTitle(QString &Title)
{
    // Gives the type's name and the document's code, as in "Invoice - 125". Without a name the
    // title starts with the dash; without a document it is empty.
    Title.clear();
    if (!FDoc)
        return;
    if (TBaseDocType *t = FDoc->TypeData(); t && t->Names())
        Title = t->Names()->GetAL(FDoc->Lang());
    Title += QStringLiteral(" - ");
    if (FDoc->Data())
        Title += FDoc->Data()->DocCode();
}

void TBaseDocRep::GetPrinter2Name(QString &Name)
{
    TLocalConfig *c = FDocHelper ? FDocHelper->LSettings() : nullptr;
    // An empty name is a valid answer: DoPrinterJob then uses the default printer.
    Name = c ? c->Values(QStringLiteral("OtherPrinterName")) : QString();
}

void TBaseDocRep::RepReadTextFmt(int FmtType, TVR_TxtFormatFunc &Func)
{
    if (FmtType == builtlayout::kFmtMoney) {
        // A price prints as plainly as it is typed ("10"); beside the amounts of a page it
        // takes the money decimals ("10.00"). Only zeros are added: a price with more
        // decimals than the money keeps them, and a text that is no plain number stays.
        const int d = FDocHelper ? FDocHelper->GetDecimals() : 2;
        // The decimals are captured by value because the report calls this function after
        // RepReadTextFmt has returned.
        Func = [d](const QString &Text) {
            static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
            if (d <= 0 || !plain.match(Text).hasMatch())
                return Text;
            // With two decimals, "10" has no point and becomes "10." plus "00"; "7.5" has one
            // decimal and gets one zero; "7.125" is returned unchanged, and "1,000" has already
            // failed the pattern.
            const qsizetype dot = Text.indexOf(QLatin1Char('.'));
            const qsizetype have = dot < 0 ? 0 : Text.size() - dot - 1;
            if (have >= d)
                return Text;
            return (dot < 0 ? Text + QLatin1Char('.') : Text) + QString(d - have, QLatin1Char('0'));
        };
        return;
    }
    // Type 1 passes the text through the helper's MySayMoneyValue. Any other type clears the
    // function, so no formatter is handed over.
    if (FmtType != 1) {
        Func = nullptr;
        return;
    }
    Func = [](const QString &Text) {
        // Starts as the original text, which is what prints when there is no helper.
        QString r = Text;
        if (FDocHelper)
            FDocHelper->MySayMoneyValue(Text, r);
        return r;
    };
}

void TBaseDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    // The title code is handled here, before the ranges below, so DocRepReadTextField does not see
    // it.
    if (FieldCode == 10001)
        GetRepTitle(Text);
    else
        DocRepReadTextField(FieldCode, Text);
}

// Finds the source of a header text from the range its code lies in, then from the single codes. A
// code that matches nothing, or whose data is absent, leaves Text as it came in.
void TBaseDocRep::DocRepReadTextField(int FieldCode, QString &Text)
{
    if (!FDoc)
        return;
    const auto in = [FieldCode](int Lo, int Hi) { return Lo <= FieldCode && FieldCode <= Hi; };
    if (in(10002, 10003)) {
        if (AppBaseHelper)
            AppBaseHelper->RepReadBasicFieldData(FieldCode, Text);
        return;
    }
    if (in(10101, 10201))
        return RepReadCustomDocData(FieldCode, Text);
    if (in(1601, 1699))
        return RepReadCompanyFieldData(FieldCode, Text);
    if (in(1701, 1799))
        return RepReadBranchFieldData(FieldCode, Text);
    // Passes on the code less 1100, so 1191 to 1199 arrive as 91 to 99. This range must stay apart
    // from the single codes of the switch, because it is tested first.
    if (in(1191, 1199))
        return RepReadCustomFields(FieldCode - 1100, Text);
    TDocBasic *h = FDoc->Data();
    const TLangOption lang = FDoc->Lang();
    switch (FieldCode) {
    case 1101:
        if (TBaseDocType *t = FDoc->TypeData(); t && t->Names())
            Text = t->Names()->GetAL(lang);
        break;
    case 1102:
        if (h)
            Text = h->DocCode();
        break;
    case 1103:
        if (h) {
            int y = 0, m = 0, d = 0;
            // Year, month and day are padded to a fixed width: 7 March 2024 prints as 2024-03-07
            // in every language.
            DecodeDate(h->DocDate(), y, m, d);
            Text = QStringLiteral("%1-%2-%3")
                       .arg(QString::number(y).rightJustified(4, QLatin1Char('0')), DocRepPad2(m), DocRepPad2(d));
        }
        break;
    case 1104:
        if (h) {
            int hh = 0, mm = 0, ss = 0, ms = 0;
            DecodeTime(h->DocTime(), hh, mm, ss, ms);
            Text = DocRepPad2(hh) + QLatin1Char(':') + DocRepPad2(mm) + QLatin1Char(':') + DocRepPad2(ss);
        }
        break;
    case 1105:
        if (h)
            Text = h->DocNotes();
        break;
    case 1106:
        if (TBiRecord *f = FDoc->DocFlag())
            Text = f->GetAL(lang);
        break;
    case 1107:
        // A user without a name in the document's language is shown by code.
        if (TBiRecord *u = FDoc->DocUser())
            Text = u->GetAL(lang).isEmpty() ? u->Code() : u->GetAL(lang);
        break;
    case 1108:
        if (h)
            Text = h->DocPaperNo();
        break;
    case 1109:
        if (h)
            Text = h->OtherDocCode();
        break;
    case 1113:
        if (TBiRecord *b = FDoc->DocBranch())
            Text = b->Code();
        break;
    case 1114:
        if (TBiRecord *b = FDoc->DocBranch())
            Text = b->GetAL(lang);
        break;
    default:
        break;
    }
}

void TBaseDocRep::RepReadCompanyFieldData(int FieldCode, QString &Text)
{
    // Company and branch share one hook. The flag tells them apart, and the offset gives both the
    // same numbering: 1605 and 1705 both ask for 5. Without the hook the text stays as it was.
    if (FCompanyRepFldData)
        Text = FCompanyRepFldData(false, FieldCode - 1600, FDoc ? FDoc->Lang() : WorkLang);
}

void TBaseDocRep::RepReadBranchFieldData(int FieldCode, QString &Text)
{
    if (FCompanyRepFldData)
        Text = FCompanyRepFldData(true, FieldCode - 1700, FDoc ? FDoc->Lang() : WorkLang);
}

void TBaseDocRep::RepReadCustomDocData(int FieldCode, QString &Text)
{
    if (FDoc)
        FDoc->ReadCustomDocData(FieldCode, Text);
}

void TBaseDocRep::RepReadSystemField(TVR_Field *Field, QString &Text)
{
    if (!Field)
        return;
    // The time is the clock's at the moment the field is read, unlike code 1104, which gives the
    // document's own time. Other field types are left unchanged.
    if (Field->GetFieldType() == vrftPrintDate)
        Text = DateStr();
    else if (Field->GetFieldType() == vrftPrintTime)
        Text = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

void TBaseDocRep::RepReadDataField(int Row, int FieldCode, QString &Text)
{
    if (!FDocDetReader)
        return;
    // The design's field code is first mapped to the reader's local code. GetLineText expects that
    // local code, so a design code must not be passed to it directly.
    GetLineText(Row, FDocDetReader->MapDbFieldToLocalCode(FieldCode), Text);
}

void TBaseDocRep::GetLineText(int Row, int LocalCode, QString &Text)
{
    if (FDocDetReader)
        FDocDetReader->GetTableText(LocalCode, Row, Text);
}

void TBaseDocRep::RepReadBitmapField(int FieldCode, QImage &Bitmap)
{
    if (FCompanyBitmapByCode)
        FCompanyBitmapByCode(FieldCode, Bitmap);
}

int TBaseDocRep::GetRepType()
{
    return FDoc ? FDoc->MainType() : 0;
}

quint32 TBaseDocRep::GetDefRepId()
{
    // The type's stored layout comes first, then the built one for this kind of document. The
    // result 0 means there is nothing to print with.
    TBaseDocType *t = FDoc ? FDoc->TypeData() : nullptr;
    if (t && t->RepId() != 0)
        return t->RepId();
    // A type without a stored layout prints the layout built for its kind of document.
    return FDoc && HasBuiltLayout(GetRepType()) ? kBuiltLayoutRepId : 0;
}

quint32 TBaseDocRep::GetChosenRepId()
{
    // Read again: a layout chosen in Advanced Printing while the document's window stays open
    // applies at its next preview, as at its next print.
    if (FDoc && FRepListPrintSetting) {
        FRepListPrintSetting->Load();
        // Only the first entry is asked. If it names layout 12, 12 wins over the type's 7; if it
        // names none, the default applies even when a later entry has a layout.
        if (TRepItem *e = FRepListPrintSetting->Count() > 0 ? FRepListPrintSetting->Items(0) : nullptr; e && e->RepId() != 0)
            return e->RepId();
    }
    return GetDefRepId();
}

TRepDesign *TBaseDocRep::StoredLayout(quint32 RepId)
{
    if (!FDocRepList)
        return nullptr;
    if (FDocRepList->Count() == 0)
        FDocRepList->Load();
    return FDocRepList->ById(RepId);
}

// Answers without loading anything into the report, so the design now held there stays.
bool TBaseDocRep::HasDesign(quint32 RepId)
{
    if (RepId == kBuiltLayoutRepId)
        return FDoc && HasBuiltLayout(GetRepType());
    TRepDesign *item = StoredLayout(RepId);
    QBuffer *stream = item ? item->GetData() : nullptr;
    // As LoadRepDesign counts a design.
    return stream && stream->size() > 100;
}

QString TBaseDocRep::LayoutName(quint32 RepId)
{
    TRepDesign *item = StoredLayout(RepId);
    if (!item)
        return QString();
    const QString name = item->GetAL(FDoc ? FDoc->Lang() : WorkLang);
    // A layout with a blank name in this language is shown by its code.
    return name.trimmed().isEmpty() ? item->Code() : name;
}

// ---------------------------------------------------------------------------------
// Jobs

void TBaseDocRep::PrintPrepare()
{
    // Fits the loaded design to the document, so it must run after SetRepId and again whenever
    // another design is loaded.
    if (!FDoc || !FRepObj)
        return;
    // The direction follows WorkLang, while the title's language is the document's own.
    FRepObj->SetPrintLang(WorkLang == loArabic ? vrdRightToLeft : vrdLeftToRight);
    ModifyReportDesign();
    // The row count has to come before the expansion, which reads every row and does nothing when
    // there are none.
    FRepObj->SetRowCount(GetRowsCount());
    AutoExpandRepDbFields();
    QString title;
    GetRepTitle(title);
    FRepObj->SetDocumentName(title);
    // Comes last, because the roll's length depends on the row count and on the line height after
    // expansion.
    if (FRepId == kBuiltLayoutRepId)
        FitRollLength();
}

void TBaseDocRep::FitRollLength()
{
    // A built layout narrower than a sheet is a receipt on a roll: its page is as long as the
    // document needs (each line room for a wrapped name), not a sheet of paper fed through
    // a receipt printer. The lines' band is stretched over the page when the design is read:
    // a line's own height is that of its fields.
    TVR_Page *page = FRepObj->Page();
    TVR_SectionMain *main = page ? page->GetMainDetails() : nullptr;
    // Paper wider than 110 keeps its own height; exactly 110 still counts as a roll.
    if (!main || page->PaperWidth() > 110)
        return;
    const TVR_Rect m = page->GetMargins();
    TVR_Section *lines = main->GetDetails();
    double lineH = 0;
    for (int i = 0; i < lines->GetCount(); ++i) {
        const TVR_Bounds b = lines->GetFields(i)->GetBounds();
        // The line's height is the lowest edge of its fields: a field at 1 with a height of 5
        // gives 6.
        lineH = std::max(lineH, b.Top + b.Height);
    }
    // Each row gets twice the line height plus a little air, and no rows count as one. With lines
    // of 5, ten rows and 60 for margins and bands this is 60 + 2 * 5.5 * 10 = 170, and the paper
    // becomes 175.
    const double h = m.Top + m.Bottom + page->GetHeader()->GetHeight() + page->GetFooter()->GetHeight()
                     + main->GetHeader()->GetHeight() + main->GetFooter()->GetHeight()
                     + 2 * (lineH + 0.5) * std::max(1, FRepObj->GetRowCount());
    FRepObj->SetPaperHeight(std::ceil(h + 5));
}

// Picks the printer of the first entry that prints this layout, an entry without a layout counting
// as the default one. If no entry matches, the first entry's printer is used. An empty result
// means the default printer.
QString TBaseDocRep::SetupPrinterFor(quint32 RepId)
{
    if (!FRepListPrintSetting || FRepListPrintSetting->Count() == 0)
        return QString();
    TRepItem *chosen = nullptr;
    for (int i = 0; i < FRepListPrintSetting->Count() && !chosen; ++i)
        if (TRepItem *e = FRepListPrintSetting->Items(i))
            if ((e->RepId() != 0 ? e->RepId() : GetDefRepId()) == RepId)
                chosen = e;
    if (!chosen)
        chosen = FRepListPrintSetting->Items(0);
    const QString name = chosen ? chosen->PrinterName().trimmed() : QString();
    return name == kDocRepDefaultPrinter ? QString() : name;
}

bool TBaseDocRep::DisplayReport(quint32 RepId)
{
    // The user's right is tested before the design is loaded. The last test catches an id of 0
    // while the report holds no design.
    if (!FModule || !FModule->CanUserDisplayRep() || !SetRepId(RepId) || FRepId == 0)
        return false;
    PrintPrepare();
    // The preview's print button prints on the printer set for the type, unless the user
    // picks another in its dialog.
    FRepObj->SetPrinterName(SetupPrinterFor(FRepId));
    FRepObj->SetFormStyle(TBaseModule::IsMainFormMdi() ? vrfsMDIChild : vrfsNormal);
    QString title;
    GetRepTitle(title);
    return FRepObj->DisplayReport(Form(), title) != nullptr;
}

// Leaves both outputs untouched when the layout has no entry, so the caller's starting values
// remain.
bool TBaseDocRep::GetDocNumCopies(quint32 RepId, int &Copies, QString &PrinterName)
{
    TRepItem *e = FRepListPrintSetting ? FRepListPrintSetting->ById(RepId) : nullptr;
    if (!e)
        return false;
    Copies = e->NumCopies();
    PrinterName = e->PrinterName();
    return true;
}

// Sends one job and tells whether sheets were printed. If the layout is already loaded, the caller
// must have run PrintPrepare; if it is another one, this method loads and prepares it.
bool TBaseDocRep::DoPrinterJob(quint32 RepId, int Copies, const QString &PrinterName)
{
    // A job that starts while another runs is refused, since both would use the same report and
    // renderer.
    if (FIsPrinting || !FRepObj)
        return false;
    const quint32 id = RepId != 0 ? RepId : GetDefRepId();
    if (id != FRepId) {
        // Another layout is prepared as the first one was.
        if (!SetRepId(id))
            return false;
        PrintPrepare();
    }
    if (FRepId == 0)
        return false;
    const bool useDefault = PrinterName.trimmed().isEmpty() || PrinterName == kDocRepDefaultPrinter;
    bool sent = false;
    try {
        // Created at the first job and kept for later ones.
        if (!FPrinterRender)
            FPrinterRender = std::make_shared<TVR_PrinterRenderer>();
        FRepObj->SetPaperCopies(Copies);
        FRepObj->SetRepeatable(FRpeatable);
        FRepObj->SetRenderEngine(FPrinterRender);
        FPrinterRender->SetCopies(Copies);
        FPrinterRender->SetDocTitle(FRepObj->GetDocumentName());
        // An unknown printer raises here instead of printing elsewhere.
        FPrinterRender->GetPrinterSettings(useDefault ? QString() : PrinterName);
        FIsPrinting = true;
        FPrinterRender->Print();
        sent = FPrinterRender->SheetsPrinted() > 0;
        FIsPrinting = false;
    } catch (const std::exception &e) {
        // Cleared on failure too; otherwise every later job would be refused as still printing.
        FIsPrinting = false;
        QString text = PrinterErrorText(e);
        // The document was saved before it was sent; the user learns how to print it later.
        if (IsPrintServiceDown(e))
            text += QStringLiteral("\n")
                    + masterdata::GText(QStringLiteral("MsgPrintAgainLater"),
                                        QStringLiteral("The document is saved; only its print is missing. To print it "
                                                       "once the print service runs: bring it back with Last (or open "
                                                       "it) and press F8."),
                                        QStringLiteral("تم حفظ المستند، ولم تتم طباعته فقط. لطباعته بعد تشغيل خدمة "
                                                       "الطباعة: اعرضه بزر الأخير (أو افتحه) واضغط F8."));
        if (FOnPrintError)
            FOnPrintError(text);
        return false;
    }
    // A paused queue takes the job and holds it: the document counts as printed, and the
    // user hears where the job waits.
    if (sent && FOnPrintNotice && TPrinterHelper::QueueHeld(FPrinterRender->GetPrinterName()))
        FOnPrintNotice(QueueHeldText(FPrinterRender->GetPrinterName()));
    return sent;
}

bool TBaseDocRep::SilentPrintReport(quint32 RepId, const QString &PrinterName)
{
    if (!FModule || !FModule->CanUserPrint())
        return false;
    // The raised depth tells OnEndDoc that this job belongs to a print action, so the marking is
    // left to FinishPrintAction. Every raise needs its matching FinishPrintAction, also when the
    // job fails.
    ++FPrintActionDepth;
    PrintPrepare();
    const bool r = DoPrinterJob(RepId, 1, PrinterName);
    FinishPrintAction();
    return r;
}

bool TBaseDocRep::Print()
{
    if (!FModule || !FModule->CanUserPrint())
        return false;
    // Read again at every print: printers set up while the document's window stays open
    // (a till's all day) apply at its next print.
    if (FRepListPrintSetting)
        FRepListPrintSetting->Load();
    // Without printer entries the document goes out in the default way instead.
    if (!FRepListPrintSetting || FRepListPrintSetting->Count() == 0)
        return SilentPrintReportDefault();
    // One level spans all entries: a document sent to three printers is marked as printed once.
    ++FPrintActionDepth;
    PrintPrepare();
    bool any = false;
    const bool repeatable = FRpeatable;
    for (int i = 0; i < FRepListPrintSetting->Count(); ++i) {
        TRepItem *e = FRepListPrintSetting->Items(i);
        if (!e)
            continue;
        // Each printer entry says whether its pages repeat.
        FRpeatable = e->IsRepeat();
        // A failing entry does not stop the ones after it, and the result is true if at least one
        // job was sent.
        try {
            if (DoPrinterJob(e->RepId(), e->NumCopies(), e->PrinterName()))
                any = true;
        } catch (...) {
        }
        // Put back after each entry, so that one printer's choice does not carry over to later
        // jobs.
        FRpeatable = repeatable;
        // Lets the windows handle waiting events between two jobs.
        QCoreApplication::processEvents();
    }
    FinishPrintAction();
    return any;
}

bool TBaseDocRep::PrintToPrinter2()
{
    TBaseDocType *t = FDoc ? FDoc->TypeData() : nullptr;
    // A type without a second layout has no second print, and nothing is sent.
    if (!t || t->RepId2() == 0)
        return false;
    QString name;
    GetPrinter2Name(name);
    return SilentPrintReport(t->RepId2(), name);
}

bool TBaseDocRep::SimplePrint(quint32 RepId)
{
    if (!FModule || !FModule->CanUserPrint())
        return false;
    if (!SetRepId(RepId))
        return false;
    int copies = 1;
    QString printer;
    // A layout that no printer entry names is previewed instead of printed; the result then tells
    // whether the preview opened.
    if (!GetDocNumCopies(RepId, copies, printer))
        return DisplayReport(RepId);
    ++FPrintActionDepth;
    PrintPrepare();
    const bool repeatable = FRpeatable;
    if (TRepItem *e = FRepListPrintSetting->ById(RepId))
        FRpeatable = e->IsRepeat();
    const bool r = DoPrinterJob(RepId, copies, printer);
    FRpeatable = repeatable;
    FinishPrintAction();
    return r;
}

void TBaseDocRep::OnEndDoc(TVR_Renderer *Renderer)
{
    // Drawing for the preview also ends here, but with another renderer, so merely looking at a
    // document does not mark it.
    auto *p = dynamic_cast<TVR_PrinterRenderer *>(Renderer);
    if (!p || p->SheetsPrinted() <= 0)
        return;
    FJobSent = true;
    // A job from the preview's own print button ends no print action of ours.
    if (FPrintActionDepth == 0) {
        // The depth goes from 0 to 1 and straight back, so a preview job is marked along the same
        // path as any other.
        ++FPrintActionDepth;
        FinishPrintAction();
        if (FOnPrintNotice && TPrinterHelper::QueueHeld(p->GetPrinterName()))
            FOnPrintNotice(QueueHeldText(p->GetPrinterName()));
    }
}

// Closes one level of a print action. Only the outermost level marks the document, and only if
// some job printed sheets: with three entries of which two succeed there is one mark, with none
// there is no mark.
void TBaseDocRep::FinishPrintAction()
{
    if (FPrintActionDepth > 0)
        --FPrintActionDepth;
    if (FPrintActionDepth > 0 || !FJobSent)
        return;
    // Cleared before marking, so the next action starts without a leftover from this one.
    FJobSent = false;
    if (FDoc)
        FDoc->MarkPrinted();
}

// ---------------------------------------------------------------------------------
// Reports menu

QMenu *TBaseDocRep::GetDocReportsMenu()
{
    // Built on first request and then kept. This object still owns the menu, so the caller must
    // not delete it.
    if (!FDocReportsMenu)
        CreateDocReportsMenu();
    return FDocReportsMenu.get();
}

void TBaseDocRep::NameDocReports(TLangOption Lang)
{
    if (!FDocReportsMenu)
        return;
    // Goes through both lists because the menu may have been built from either. Actions are
    // matched by layout id, and for an id present in both lists the module's name is set last and
    // stays.
    for (TRepItems *source : {FRepListPrintSetting.get(), FRepListModule.get()})
        for (int i = 0; source && i < source->Count(); ++i)
            if (TRepItem *e = source->Items(i))
                for (QAction *a : FDocReportsMenu->actions())
                    if (!a->isSeparator() && a->data().toUInt() == e->RepId())
                        a->setText(e->NameS(Lang));
}

void TBaseDocRep::CreateDocReportsMenu()
{
    FDocReportsMenu = std::make_unique<QMenu>();
    FDocReportsMenu->setObjectName(QStringLiteral("DocReportsMenu"));
    TRepItems *source = FRepListModule.get();
    TBaseDocType *t = FDoc ? FDoc->TypeData() : nullptr;
    // The printer entries replace the module's list only if the type asks for it and there is at
    // least one entry; otherwise the menu would come out empty.
    if (t && t->MoreDataList().Values(QStringLiteral("UsePrinterSetting")).trimmed() == QLatin1String("1")
        && FRepListPrintSetting && FRepListPrintSetting->Count() > 0)
        source = FRepListPrintSetting.get();
    if (!source)
        return;
    const TLangOption lang = FDoc ? FDoc->Lang() : WorkLang;
    for (int i = 0; i < source->Count(); ++i) {
        TRepItem *e = source->Items(i);
        if (!e)
            continue;
        QAction *a = FDocReportsMenu->addAction(e->NameS(lang));
        // The id is copied into the action, so a click does not depend on the entry, which a later
        // Load may replace. NameDocReports finds the action by the same id.
        const quint32 id = e->RepId();
        a->setData(id);
        QObject::connect(a, &QAction::triggered, [this, id] { RepMenuClick(id); });
    }
}

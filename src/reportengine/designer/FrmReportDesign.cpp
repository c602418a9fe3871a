/*
 * Builds and runs the window in which a report page is designed: toolbars, a paper panel and a
 * side panel around a drawing surface, FRepDesign. Edits made in the controls are passed to
 * setters of the surface, and the surface answers through callbacks that refill the controls.
 * FFilling is set while controls are filled, so that their change handlers do not write the shown
 * values back into the design. Loading goes from a design text to a report and from there to the
 * surface; saving takes the way back. Unsaved work is found by writing the design out as text and
 * comparing it with the text kept at the last DesignSaved.
 */
#include "reportengine/designer/FrmReportDesign.h"

#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/designer/RepTableDesign.h"

#include <QActionGroup>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// When set, DoPreviewReport hands each preview window to this function and then closes it, in
// place of waiting in an event loop until the user has closed it.
std::function<void(TRepDisplay *Window)> TFrmReportDesign::FPreviewShown;

namespace {

// One text of the window in both languages, tied to its control by object name. ApplyTexts looks
// each name up among the window's children and passes over a name it does not find, so renaming a
// control in the Build methods means renaming it here too.
struct TDesignText {
    // The objectName of the button, label, check box or group that shows the text.
    const char *Name;
    const char *Latin;
    // UTF-8 bytes, as the Latin text is; both are decoded with fromUtf8, since a Latin-1 reading
    // would break the Arabic.
    const char *Arabic;
};

// The window's texts in both languages (the company may still change them per window).
const TDesignText kDesignTexts[] = {
    {"BtnNew", "New", "جديد"},
    {"BtnOpen", "Open", "فتح"},
    {"BtnSave", "Save", "حفظ"},
    {"BtnSaveAs", "Save as file", "حفظ كملف"},
    {"BtnDelField", "Delete field", "حذف الحقل"},
    {"BtnLineH", "Horizontal line", "خط أفقي"},
    {"BtnLineV", "Vertical line", "خط رأسي"},
    {"BtnLineD", "Diagonal line", "خط مائل"},
    {"BtnRect", "Rectangle", "مستطيل"},
    {"BtnRoundRect", "Rounded rectangle", "مستطيل مستدير"},
    {"BtnPolygon", "Polygon", "مضلع"},
    {"BtnEllipse", "Ellipse", "شكل بيضاوي"},
    {"BtnImage", "Image", "صورة"},
    {"BtnDbImage", "Db Image", "صورة بيانات"},
    {"BtnHAlign0", "No horizontal rule", "بلا محاذاة أفقية"},
    {"BtnHAlign1", "Left of the section", "يسار القسم"},
    {"BtnHAlign2", "Centre of the section", "وسط القسم"},
    {"BtnHAlign3", "Right of the section", "يمين القسم"},
    {"BtnHAlign4", "Width of the section", "عرض القسم"},
    {"BtnVAlign0", "No vertical rule", "بلا محاذاة رأسية"},
    {"BtnVAlign1", "Top of the section", "أعلى القسم"},
    {"BtnVAlign2", "Middle of the section", "منتصف القسم"},
    {"BtnVAlign3", "Bottom of the section", "أسفل القسم"},
    {"BtnVAlign4", "Height of the section", "ارتفاع القسم"},
    {"BtnLeft", "Left", "يسار"},
    {"BtnCenter", "Center", "وسط"},
    {"BtnRight", "Right", "يمين"},
    {"BtnBidi", "Bidi", "حسب الاتجاه"},
    {"BtnBidiX", "Bidi Opposite", "عكس الاتجاه"},
    {"BtnVTop", "Vertical Top", "أعلى"},
    {"BtnVMiddle", "Vertical Middle", "منتصف"},
    {"BtnVBottom", "Vertical Bottom", "أسفل"},
    {"BtnBold", "Bold", "عريض"},
    {"BtnItalic", "Italic", "مائل"},
    {"BtnUnderLine", "Under Line", "تسطير"},
    {"BtnChangeFont", "Change Font", "تغيير الخط"},
    {"BtnLTR", "Left To Right", "من اليسار لليمين"},
    {"BtnRTL", "Right To Left", "من اليمين لليسار"},
    {"BtnParentBidi", "Parent BIDI", "اتجاه التقرير"},
    {"BtnText", "Text", "نص"},
    {"BtnMultiText", "Multi Value Text", "نص متعدد القيم"},
    {"BtnDbText", "DB Text", "نص بيانات"},
    {"BtnDbMultiText", "Multi Value DB Text", "نص بيانات متعدد القيم"},
    {"BtnBarcode", "Barcode", "باركود"},
    {"BtnQR", "QR code", "رمز QR"},
    {"BtnRowNo", "Row No", "رقم السطر"},
    {"BtnPageNo", "Page No", "رقم الصفحة"},
    {"BtnPagesCount", "Pages Count", "عدد الصفحات"},
    {"BtnPageOfTotal", "Page Of Total", "صفحة من إجمالي"},
    {"BtnDatePrinted", "Print Date", "تاريخ الطباعة"},
    {"BtnTimePrinted", "Print Time", "وقت الطباعة"},
    {"BtnNumWords", "Write number in words", "كتابة الرقم بالحروف"},
    {"BtnPreview", "Preview", "معاينة"},
    {"BtnZoomIn", "Zoom in", "تكبير"},
    {"BtnZoomOut", "Zoom out", "تصغير"},
    {"BtnFitWidth", "Fit page width", "ملاءمة عرض الصفحة"},
    {"BtnFitHeight", "Fit page height", "ملاءمة ارتفاع الصفحة"},
    {"GrpPaper", "Paper (mm)", "الورق (مم)"},
    {"LblOrientation", "Orientation", "الاتجاه"},
    {"LblPaperWidth", "Width", "العرض"},
    {"LblPaperHeight", "Height", "الارتفاع"},
    {"LblPaperType", "Paper Type", "نوع الورق"},
    {"GrpMargins", "PaperMargins (mm)", "هوامش الورق (مم)"},
    {"LblMarginTop", "Top", "أعلى"},
    {"LblMarginLeft", "Left", "يسار"},
    {"LblMarginBottom", "Bottom", "أسفل"},
    {"LblMarginRight", "Right", "يمين"},
    {"GrpHeaderFooter", "Header/Footer (mm)", "رأس وتذييل الصفحة (مم)"},
    {"LblPageFooter", "Footer", "التذييل"},
    {"LblPageHeader", "Header", "الرأس"},
    {"GrpSectionHeights", "Section", "القسم"},
    {"LblSecFooter", "Footer", "التذييل"},
    {"LblSecHeader", "Header", "الرأس"},
    {"GrpObject", "Object", "الحقل"},
    {"LblTop", "Top", "أعلى"},
    {"LblLeft", "Left", "يسار"},
    {"LblWidth", "Width", "العرض"},
    {"LblHeight", "Height", "الارتفاع"},
    {"LblText", "Text", "النص"},
    {"ChkBorder", "Border", "إطار"},
    {"ChkShadow", "Shadow", "ظل"},
    {"ChkFill", "Fill with Color", "تعبئة بلون"},
    {"LblFieldCodeCaption", "Field Code", "كود الحقل"},
    {"ChkIsBarCode", "Is BarCode", "باركود"},
    {"LblMainType", "Main Type", "النوع الرئيسي"},
    {"GrpSection", "Section", "القسم"},
    {"LblSection", "Section:", "القسم:"},
    {"BtnSendToBack", "Send To Back", "إرسال للخلف"},
    {"BtnBringToFront", "Bring To Front", "إحضار للأمام"},
    {"BtnSectionFont", "Section Font", "خط القسم"},
    {"BtnEditTable", "Edit Table", "تعديل الجدول"},
};

// Indexed by the row in CmbSections, then 0 for Latin and 1 for Arabic. ApplyTexts writes row i of
// this table over row i of the combo, so the order here has to stay the order in which
// FillSectionsList delivers the sections.
const char *const kSectionNames[5][2] = {{"Page Header", "رأس الصفحة"}, {"Table Header", "رأس الجدول"},
                                         {"Table Row", "سطر الجدول"},   {"Table Footer", "تذييل الجدول"},
                                         {"Page Footer", "تذييل الصفحة"}};

// The language is asked for at each call, so a text set once keeps its old language until the call
// is made again. Texts that stay on screen are therefore set again by ApplyTexts when the language
// changes.
QString dText(const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(masterdata::IsArabic() ? Arabic : Latin);
}

// A field's kind in words, never the class that draws it.
QString fieldKindName(const TFldData *F)
{
    QString kind;
    // Types without a case of their own, plain text among them, fall to the default and are called
    // "Text"; a new field type needs a case here to get its own word in the field list and in the
    // placeholders.
    switch (F->FldTypeId()) {
    case vrftLine: kind = dText("Line", "خط"); break;
    case vrftRect: kind = dText("Rectangle", "مستطيل"); break;
    case vrftRoundRect: kind = dText("Rounded rectangle", "مستطيل بحواف مستديرة"); break;
    case vrftPolygon: kind = dText("Polygon", "مضلع"); break;
    case vrftEllipse: kind = dText("Ellipse", "شكل بيضاوي"); break;
    case vrftBitmap: kind = dText("Picture", "صورة"); break;
    case vrftDbBitmap: kind = dText("Picture field", "حقل صورة"); break;
    case vrftBarCode: kind = dText("Barcode", "باركود"); break;
    case vrftQR: kind = dText("QR code", "رمز QR"); break;
    case vrftPrintDate: kind = dText("Print date", "تاريخ الطباعة"); break;
    case vrftPrintTime: kind = dText("Print time", "وقت الطباعة"); break;
    case vrftPageNo: kind = dText("Page number", "رقم الصفحة"); break;
    case vrftTotalPages: kind = dText("Page count", "عدد الصفحات"); break;
    case vrftPageOfTotal: kind = dText("Page of pages", "صفحة من صفحات"); break;
    case vrftRowNo: kind = dText("Row number", "رقم السطر"); break;
    case vrftDbText: kind = dText("Data field", "حقل بيانات"); break;
    // Both kinds of multi-value field, typed and from data, share one name.
    case vrftMultiValue:
    case vrftDbMultiValue: kind = dText("Values", "قيم"); break;
    default: kind = dText("Text", "نص"); break;
    }
    return kind;
}

// A field of the section's list as its designer reads it: its kind in words, and the text
// it prints where it has one ("Text: Customer").
QString fieldListName(const TFldData *F)
{
    const QString kind = fieldKindName(F);
    // System fields (page number, date and the like) are left with their kind alone even where
    // they are simple texts too. Line breaks and runs of blanks are folded by simplified() so that
    // the entry stays on one line, a text equal to the class name counts as no text, and at most
    // 40 characters are shown: a text of 60 gives its first 40 after the kind.
    if (const auto *t = dynamic_cast<const TFldSimpleText *>(F); t && !dynamic_cast<const TFldSystem *>(F))
        if (const QString text = t->Text().simplified(); !text.isEmpty() && text != F->ClassName())
            return kind + QStringLiteral(": ") + text.left(40);
    return kind;
}

// A small picture for the buttons of drawn fields and of the alignments.
QIcon drawnIcon(const std::function<void(QPainter &)> &Draw)
{
    // The picture has the 20 x 20 size that the toolbars set for their icons, so the coordinates
    // in the Draw functions are pixels from 0 to 19. The background starts transparent to let the
    // button's own colour through.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    Draw(p);
    return QIcon(pm);
}

// Makes a millimetre edit with two decimals. The callers attach their handlers after this returns,
// so the starting value set here does not run one of them.
TMyFloatEdit *newFloatEdit(QWidget *Parent, const char *Name, double Min, double Max, double Value)
{
    auto *e = new TMyFloatEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetDecimals(2);
    e->SetMinValue(Min);
    e->SetMaxValue(Max);
    e->SetValue(Value);
    e->setMaximumWidth(70);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------------------

TFrmReportDesign::TFrmReportDesign(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmReportDesign"));
    // An accepted close also deletes the window, so a pointer kept to it elsewhere goes stale;
    // hold it in a QPointer if it may outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("tag", 99);
    // Opens maximised: the screen's free area, its frame included, whatever the screen;
    // restored, it keeps within that area too.
    QSize normal(1200, 800);
    // Without a primary screen the size stays 1200 x 800. Otherwise each side is cut to the free
    // area less 40 and 60 pixels for the frame: a free area of 1366 x 728 allows 1326 x 668, which
    // gives 1200 x 668.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        normal = normal.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(normal);
    setWindowState(windowState() | Qt::WindowMaximized);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bars = new QWidget(ClientArea());
    bars->setObjectName(QStringLiteral("PnlToolBars"));
    // The panels are built before the surface exists. That works because their handlers capture
    // this window and read FRepDesign when they run, not when they are connected; code in the
    // Build methods that used the surface at once would find none.
    BuildToolBars(bars);
    outer->addWidget(bars);
    auto *top = new QWidget(ClientArea());
    top->setObjectName(QStringLiteral("PnlTop"));
    BuildTopPanel(top);
    outer->addWidget(top);
    auto *body = new QHBoxLayout();
    body->setSpacing(0);
    outer->addLayout(body, 1);
    // The side panel scrolls when the window is lower than its groups.
    auto *sideBox = new QScrollArea(ClientArea());
    sideBox->setObjectName(QStringLiteral("PnlSideBox"));
    sideBox->setWidgetResizable(true);
    sideBox->setFrameShape(QFrame::NoFrame);
    sideBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *side = new QWidget(sideBox);
    side->setObjectName(QStringLiteral("PnlSide"));
    side->setFixedWidth(260);
    BuildSidePanel(side);
    sideBox->setWidget(side);
    // The horizontal scroll bar is switched off, so the width of the vertical one is added to the
    // panel's 260 pixels; otherwise it would cover the right edge of the groups as soon as it
    // appeared.
    sideBox->setFixedWidth(260 + sideBox->verticalScrollBar()->sizeHint().width());
    body->addWidget(sideBox);

    ScrollBox1 = new TMyScrollBox(ClientArea());
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The surface keeps its own size instead of being stretched to the view, so a page larger than
    // the window can be scrolled.
    ScrollBox1->setWidgetResizable(false);
    QPalette bg = ScrollBox1->palette();
    bg.setColor(QPalette::Window, ColorFromNumber(15986921));
    ScrollBox1->setPalette(bg);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    // The viewport is a widget of its own and paints the area around the page, so it needs the
    // palette as well as the scroll box.
    ScrollBox1->viewport()->setPalette(bg);
    // Lets eventFilter see the resizes of the scroll box, after which the page is scrolled back to
    // its top left corner.
    ScrollBox1->installEventFilter(this);
    // The page is a sheet of paper: it reads left to right whatever the window's language.
    ScrollBox1->setLayoutDirection(Qt::LeftToRight);
    body->addWidget(ScrollBox1, 1);
    FRepDesign = new TRepDesign(ScrollBox1);
    FRepDesign->setProperty("tag", 99);
    FRepDesign->setLayoutDirection(Qt::LeftToRight);
    ScrollBox1->setWidget(FRepDesign);
    // Comes after the panels, since the callbacks write into their controls.
    BindSurface();
    // A field filled when it prints shows its code's name from the catalogue, else its kind.
    FRepDesign->FieldPlaceholder = [this](const TFldData *F) {
        // A field without a code cannot be in the catalogue and is named by its kind.
        if (F->FieldCode() == 0)
            return fieldKindName(F);
        // FIni holds, per main type, a list of pairs of name and code. They are searched through
        // in turn and the first pair with the field's code wins; as_const keeps the loop from
        // detaching the shared container.
        for (const auto &entries : std::as_const(FIni))
            for (const auto &[name, code] : entries)
                if (code == F->FieldCode())
                    return name;
        // A code the catalogue does not know is still shown, for instance as "#1234", so that the
        // designer sees that the box is tied to something.
        return QStringLiteral("#") + QString::number(F->FieldCode());
    };

    QStringList names;
    // Row i of the combo stands for FSections[i]. The combo's handler and OnSelectSection both
    // translate between the two by position, so neither may be sorted or filtered alone.
    FRepDesign->FillSectionsList(names, FSections);
    for (int i = 0; i < FSections.size(); ++i)
        CmbSections->addItem(names[i]);
    CmbOrientation->setCurrentIndex(FRepDesign->PagePan()->Orientation());
    QStringList papers;
    GetPaperSizeNames(papers);
    CmbPaperType->addItems(papers);
    // The row number is the paper size value itself: the same number is cast to TVR_PaperSize when
    // the user picks a row, so the names have to come in the order of that enumeration.
    CmbPaperType->setCurrentIndex(vrpsA4);
    GrpObject->setVisible(false);

    // Asks for a file to save to or to open and answers its path, or an empty string when the user
    // gives up. It is held in a member so that another function can take its place; callers treat
    // a missing function like a cancelled dialog.
    FFileDialog = [](QWidget *Parent, bool Save) {
        const QString filter = QStringLiteral("Virtual Report (*.vrp)");
        if (Save) {
            // A dialog object is used for saving because the default suffix can be set on it: a
            // name typed as "invoice" comes back as "invoice.vrp".
            QFileDialog dlg(Parent, dText("Save the report design", "حفظ تصميم التقرير"), QString(), filter);
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(QStringLiteral("vrp"));
            return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                     : QString();
        }
        return QFileDialog::getOpenFileName(Parent, QString(), QString(), filter);
    };
    FPictureDialog = [](QWidget *Parent) {
        return QFileDialog::getOpenFileName(Parent, QString(), QString(),
                                            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    };
    setWindowTitle(dText("Report Design", "تصميم التقرير"));
    // Needs all controls and the rows of the combos in place, as it finds controls by name and
    // changes the text of rows that exist.
    ApplyTexts();
    // An empty page until a design is loaded.
    DesignSaved();
}

// The surface is a child widget and is deleted by the QWidget base destructor, after this class's
// own members are gone. Its callbacks capture this window, so a selection change or a placeholder
// asked for during that teardown would reach destroyed members; clearing them here cuts that path.
// A callback added in BindSurface has to be cleared here as well.
TFrmReportDesign::~TFrmReportDesign()
{
    // The surface goes before the handlers that refer to this window's controls.
    if (FRepDesign) {
        FRepDesign->OnFieldSelected = nullptr;
        FRepDesign->OnSectionSelected = nullptr;
        FRepDesign->OnFieldModified = nullptr;
        FRepDesign->OnFieldMoved = nullptr;
        FRepDesign->OnFieldDoubleClick = nullptr;
        FRepDesign->OnPaperSettingsChanged = nullptr;
        FRepDesign->FieldPlaceholder = nullptr;
    }
}

// Searches the whole tree of children and answers null for an unknown name. The toolbar's action
// has the same object name as its button, and the type in findChild is what picks the button.
QToolButton *TFrmReportDesign::Button(const QString &Name) const { return findChild<QToolButton *>(Name); }

void TFrmReportDesign::BuildToolBars(QWidget *Host)
{
    auto *rows = new QVBoxLayout(Host);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);
    // Three rows, so that every button shows on a screen 1366 pixels wide in either
    // language (a row wider than the window hides its last buttons behind a chevron).
    auto *row1 = new QHBoxLayout();
    auto *row2 = new QHBoxLayout();
    auto *row3 = new QHBoxLayout();
    rows->addLayout(row1);
    rows->addLayout(row2);
    rows->addLayout(row3);
    const auto bar = [Host](const char *Name, QHBoxLayout *Row) {
        auto *b = new QToolBar(Host);
        b->setObjectName(QLatin1String(Name));
        b->setIconSize(QSize(20, 20));
        Row->addWidget(b);
        return b;
    };
    // A button with its name, tag, picture (or its text) and action.
    const auto add = [](QToolBar *Bar, const char *Name, int Tag, const QIcon &Icon, const std::function<void()> &Do,
                        bool Checkable = false) {
        // The action starts with its object name as its text; ApplyTexts puts the real text in its
        // place.
        QAction *a = Bar->addAction(QString::fromLatin1(Name));
        a->setObjectName(QLatin1String(Name));
        a->setProperty("tag", Tag);
        a->setCheckable(Checkable);
        if (!Icon.isNull())
            a->setIcon(Icon);
        // For a plain action the toolbar creates a QToolButton, which is why the cast is used
        // without a test. Naming the button is what makes Button() and ApplyTexts find it.
        auto *btn = qobject_cast<QToolButton *>(Bar->widgetForAction(a));
        btn->setObjectName(QLatin1String(Name));
        btn->setProperty("tag", Tag);
        btn->setToolButtonStyle(Icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // Connected to triggered, which a click sends and setChecked does not. OnSelectField and
        // UnSelect can therefore set the checkable buttons to show a field without changing that
        // field. An empty Do is passed by callers that connect the action themselves.
        if (Do)
            QObject::connect(a, &QAction::triggered, Bar, [Do] { Do(); });
        return btn;
    };
    ToolBarMain = bar("ToolBarMain", row1);
    add(ToolBarMain, "BtnNew", 0, {}, [this] { BtnNewClick(); });
    add(ToolBarMain, "BtnOpen", 0, {}, [this] { BtnOpenClick(); });
    add(ToolBarMain, "BtnSave", 0, {}, [this] { DoSaveReport(); });
    add(ToolBarMain, "BtnSaveAs", 0, {}, [this] { DoSaveReportAs(); });
    add(ToolBarMain, "BtnDelField", 0, {}, [this] {
        // The list is rebuilt straight after the deletion, because FFieldObjects holds plain
        // pointers to the section's fields and would keep one to the deleted field.
        FRepDesign->DeleteSelectedField();
        ReloadFieldList();
    });

    ToolBarShapes = bar("ToolBarShapes", row1);
    // For a line the second argument is the line type, the same number as the button's tag: 0
    // horizontal, 1 vertical, 2 diagonal. The other shapes pass 0.
    add(ToolBarShapes, "BtnLineH", 0, drawnIcon([](QPainter &p) { p.drawLine(3, 10, 17, 10); }),
        [this] { DoAddReportField(vrftLine, 0, 0); });
    add(ToolBarShapes, "BtnLineV", 1, drawnIcon([](QPainter &p) { p.drawLine(10, 3, 10, 17); }),
        [this] { DoAddReportField(vrftLine, 1, 0); });
    add(ToolBarShapes, "BtnLineD", 2, drawnIcon([](QPainter &p) { p.drawLine(3, 3, 17, 17); }),
        [this] { DoAddReportField(vrftLine, 2, 0); });
    add(ToolBarShapes, "BtnRect", 0, drawnIcon([](QPainter &p) { p.drawRect(3, 5, 14, 10); }),
        [this] { DoAddReportField(vrftRect, 0, 0); });
    add(ToolBarShapes, "BtnRoundRect", 0, drawnIcon([](QPainter &p) { p.drawRoundedRect(3, 5, 14, 10, 4, 4); }),
        [this] { DoAddReportField(vrftRoundRect, 0, 0); });
    add(ToolBarShapes, "BtnPolygon", 0,
        drawnIcon([](QPainter &p) { p.drawPolygon(QPolygon({QPoint(3, 15), QPoint(8, 3), QPoint(17, 7), QPoint(14, 17)})); }),
        [this] { DoAddReportField(vrftPolygon, 0, 0); });
    add(ToolBarShapes, "BtnEllipse", 0, drawnIcon([](QPainter &p) { p.drawEllipse(3, 5, 14, 10); }),
        [this] { DoAddReportField(vrftEllipse, 0, 0); });
    add(ToolBarShapes, "BtnImage", 0, {}, [this] { DoAddReportField(vrftBitmap, 0, 0); });
    add(ToolBarShapes, "BtnDbImage", 0, {}, [this] { DoAddReportField(vrftDbBitmap, 0, 0); });

    ToolBarPosition = bar("ToolBarPosition", row1);
    auto *hGroup = new QActionGroup(this);
    auto *vGroup = new QActionGroup(this);
    // At most one button of a group is checked, and none may be: that is the state after UnSelect,
    // when no field is shown. The plain exclusive policy would also keep a click from releasing
    // the checked button.
    for (QActionGroup *g : {hGroup, vGroup})
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Pictures: a bar in a box at its place (none: a dotted box).
    const auto placeIcon = [](bool Horizontal, int Rule) {
        return drawnIcon([Horizontal, Rule](QPainter &p) {
            p.save();
            p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
            p.drawRect(2, 2, 16, 16);
            p.restore();
            if (Rule == 0)
                return;
            // The place of the bar inside the box: 4 for rule 1 (left or top), 10 for rule 2
            // (middle) and 16 for rule 3 (right or bottom). It is an x for the horizontal rules
            // and a y for the vertical ones. Rule 4, the full width or height, draws a line across
            // the box at 10 instead.
            const int at = Rule == 1 ? 4 : Rule == 2 ? 10 : Rule == 3 ? 16 : 10;
            if (Horizontal)
                Rule == 4 ? p.drawLine(3, 10, 17, 10) : p.drawLine(at, 5, at, 15);
            else
                Rule == 4 ? p.drawLine(10, 3, 10, 17) : p.drawLine(5, at, 15, at);
        });
    };
    // The number i is at once the index in the array, the tag, the end of the object name and the
    // alignment value given to the surface. OnSelectField relies on this when it uses a field's
    // HorizAlign() or VertAlign() as the index of the button to check.
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "BtnHAlign" + QByteArray::number(i);
        hAlignBtns[size_t(i)] = add(ToolBarPosition, name.constData(), i, placeIcon(true, i),
                                    [this, i] { FRepDesign->SetFieldHAlign(i); }, true);
        hGroup->addAction(hAlignBtns[size_t(i)]->defaultAction());
    }
    ToolBarPosition->addSeparator();
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "BtnVAlign" + QByteArray::number(i);
        vAlignBtns[size_t(i)] = add(ToolBarPosition, name.constData(), i, placeIcon(false, i),
                                    [this, i] { FRepDesign->SetFieldVAlign(i); }, true);
        vGroup->addAction(vAlignBtns[size_t(i)]->defaultAction());
    }

    ToolBarAlign = bar("ToolBarAlign", row1);
    auto *taGroup = new QActionGroup(this);
    auto *vaGroup = new QActionGroup(this);
    auto *biGroup = new QActionGroup(this);
    for (QActionGroup *g : {taGroup, vaGroup, biGroup})
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Lines of text pushed to a side.
    const auto textIcon = [](int Align) {
        return drawnIcon([Align](QPainter &p) {
            for (int k = 0; k < 4; ++k) {
                // Four lines at y 4, 8, 12 and 16, in turn 14 and 9 pixels long. Pushed right they
                // start at 17 - 14 = 3 and 17 - 9 = 8, so that all end at 17; centred they start
                // at 10 - 7 = 3 and 10 - 4 = 6; otherwise they start at 3.
                const int w = k % 2 ? 9 : 14, y = 4 + 4 * k;
                const int x = Align == vrtaRight ? 17 - w : Align == vrtaCenter ? 10 - w / 2 : 3;
                p.drawLine(x, y, x + w, y);
            }
            if (Align == vrtaBidi || Align == vrtaBidiX) {
                p.drawLine(Align == vrtaBidi ? 15 : 5, 18, Align == vrtaBidi ? 5 : 15, 18);
            }
        });
    };
    const struct {
        const char *Name;
        int Tag;
    } hText[] = {{"BtnLeft", vrtaLeft}, {"BtnCenter", vrtaCenter}, {"BtnRight", vrtaRight}, {"BtnBidi", vrtaBidi},
                 {"BtnBidiX", vrtaBidiX}};
    for (const auto &h : hText) {
        const int tag = h.Tag;
        // Stored under the alignment value, not under the position in the table, since
        // OnSelectField looks the button up by the field's HAlignment(). The values therefore have
        // to stay within the array, 0 to 4.
        hAlignmentBtns[size_t(tag)] = add(ToolBarAlign, h.Name, tag, textIcon(tag),
                                          [this, tag] { FRepDesign->SetFieldHAlignment(tag); }, true);
        taGroup->addAction(hAlignmentBtns[size_t(tag)]->defaultAction());
    }
    ToolBarAlign->addSeparator();
    const struct {
        const char *Name;
        int Tag;
    } vText[] = {{"BtnVTop", vrtaTop}, {"BtnVMiddle", vrtaMiddle}, {"BtnVBottom", vrtaBottom}};
    for (const auto &v : vText) {
        const int tag = v.Tag;
        const int y = tag == vrtaTop ? 4 : tag == vrtaMiddle ? 10 : 16;
        // Indexed by the vertical alignment value in the same way, here 0 to 2.
        vAlignmentBtns[size_t(tag)] = add(ToolBarAlign, v.Name, tag, drawnIcon([y](QPainter &p) {
                                              p.drawRect(2, 2, 16, 16);
                                              p.drawLine(5, y, 15, y);
                                          }),
                                          [this, tag] { FRepDesign->SetFieldVAlignment(tag); }, true);
        vaGroup->addAction(vAlignmentBtns[size_t(tag)]->defaultAction());
    }

    ToolBarFont = bar("ToolBarFont", row2);
    const char *styles[] = {"BtnBold", "BtnItalic", "BtnUnderLine"};
    for (int i = 0; i < 3; ++i) {
        // No action is passed because the handler needs the new checked state, which add() does
        // not hand on. The index i is the style number, and OnSelectField asks HasFontStyle with
        // the same numbers: 0 bold, 1 italic, 2 underline.
        QToolButton *b = add(ToolBarFont, styles[i], i, {}, {}, true);
        QObject::connect(b->defaultAction(), &QAction::triggered, this,
                         [this, i](bool Checked) { FRepDesign->SetFieldFontStyle(i, Checked); });
    }
    add(ToolBarFont, "BtnChangeFont", 0, {}, [this] { FRepDesign->SetFieldFont(); });
    ToolBarFont->addSeparator();
    const char *bidi[] = {"BtnLTR", "BtnRTL", "BtnParentBidi"};
    for (int i = 0; i < 3; ++i) {
        // The index is the field's bidi mode as a number; OnSelectField turns BiDiMode() into this
        // index to check the right button.
        BidiBtns[size_t(i)] = add(ToolBarFont, bidi[i], i, {}, [this, i] { FRepDesign->SetFieldBidi(i); }, true);
        biGroup->addAction(BidiBtns[size_t(i)]->defaultAction());
    }

    ToolBarTexts = bar("ToolBarTexts", row3);
    add(ToolBarTexts, "BtnText", 0, {}, [this] { DoAddReportField(vrftText, 0, 0); });
    add(ToolBarTexts, "BtnMultiText", 0, {}, [this] { DoAddReportField(vrftMultiValue, 0, 0); });
    add(ToolBarTexts, "BtnDbText", 0, {}, [this] { DoAddReportField(vrftDbText, 0, 0); });
    add(ToolBarTexts, "BtnDbMultiText", 0, {}, [this] { DoAddReportField(vrftDbMultiValue, 0, 0); });
    add(ToolBarTexts, "BtnBarcode", 0, {}, [this] { DoAddReportField(vrftBarCode, 0, 0); });
    add(ToolBarTexts, "BtnQR", 0, {}, [this] { DoAddReportField(vrftQR, 0, 0); });
    // The system fields by their tags. (The print date and time buttons are not named
    // "BtnPrint...": the base window gives every button so named the text "Print".)
    static const int systemTypes[6] = {vrftPageNo, vrftTotalPages, vrftPageOfTotal, vrftPrintDate, vrftPrintTime,
                                       vrftRowNo};
    const struct {
        const char *Name;
        int Tag;
    } sys[] = {{"BtnRowNo", 5},       {"BtnPageNo", 0},    {"BtnPagesCount", 1},
               {"BtnPageOfTotal", 2}, {"BtnDatePrinted", 3}, {"BtnTimePrinted", 4}};
    for (const auto &s : sys) {
        // The tag, not the place in the toolbar, picks the type: BtnRowNo comes first but has tag
        // 5 and so takes systemTypes[5], vrftRowNo. The type is copied into the handler, which
        // outlives the loop.
        const int type = systemTypes[s.Tag];
        add(ToolBarTexts, s.Name, s.Tag, {}, [this, type] { DoAddReportField(type, 0, 0); });
    }
    add(ToolBarTexts, "BtnNumWords", 0, {}, [this] {
        // Adding a field leaves it selected, and that is how the next step gets hold of it to set
        // its format.
        DoAddReportField(vrftText, 0, 0);
        // Format 1 writes the field's number as an amount in words.
        if (auto *t = dynamic_cast<TFldText *>(FRepDesign->SelectedField()))
            t->SetTextFmtType(1);
    });

    ToolBarView = bar("ToolBarView", row2);
    add(ToolBarView, "BtnPreview", 0, {}, [this] { DoPreviewReport(); });
    add(ToolBarView, "BtnZoomIn", 0, {}, [this] { FRepDesign->ZoomFactorInc(); });
    add(ToolBarView, "BtnZoomOut", 0, {}, [this] { FRepDesign->ZoomFactorDec(); });
    add(ToolBarView, "BtnFitWidth", 0, {}, [this] { FRepDesign->ZoomFitPageWidth(); });
    add(ToolBarView, "BtnFitHeight", 0, {}, [this] { FRepDesign->ZoomFitPageHeight(); });
    // The stretch at the end of each row takes the spare width, so the toolbars stay packed
    // together at the start.
    row1->addStretch(1);
    row2->addStretch(1);
    row3->addStretch(1);
}

void TFrmReportDesign::BuildTopPanel(QWidget *Host)
{
    auto *h = new QHBoxLayout(Host);
    h->setContentsMargins(4, 2, 4, 2);
    const auto group = [Host, h](const char *Name) {
        auto *g = new QGroupBox(Host);
        g->setObjectName(QLatin1String(Name));
        h->addWidget(g);
        auto *l = new QGridLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        return std::make_pair(g, l);
    };
    const auto label = [](QWidget *Parent, const char *Name) {
        auto *l = new QLabel(Parent);
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    auto [paper, pl] = group("GrpPaper");
    CmbOrientation = new QComboBox(paper);
    CmbOrientation->setObjectName(QStringLiteral("CmbOrientation"));
    // Two empty rows as places for "Portrait" and "Landscape"; ApplyTexts fills them with
    // setItemText, which changes existing rows but adds none.
    CmbOrientation->addItems({QString(), QString()});
    EdtPaperWidth = newFloatEdit(paper, "EdtPaperWidth", 1, 10000, 210);
    EdtPaperHeight = newFloatEdit(paper, "EdtPaperHeight", 1, 10000, 297);
    CmbPaperType = new QComboBox(paper);
    CmbPaperType->setObjectName(QStringLiteral("CmbPaperType"));
    pl->addWidget(label(paper, "LblOrientation"), 0, 0);
    pl->addWidget(CmbOrientation, 0, 1);
    pl->addWidget(label(paper, "LblPaperType"), 0, 2);
    pl->addWidget(CmbPaperType, 0, 3);
    pl->addWidget(label(paper, "LblPaperWidth"), 1, 0);
    pl->addWidget(EdtPaperWidth, 1, 1);
    pl->addWidget(label(paper, "LblPaperHeight"), 1, 2);
    pl->addWidget(EdtPaperHeight, 1, 3);

    auto [margins, ml] = group("GrpMargins");
    EdtMarginTop = newFloatEdit(margins, "EdtMarginTop", 0.5, 100, 10);
    EdtMarginLeft = newFloatEdit(margins, "EdtMarginLeft", 0.5, 100, 10);
    EdtMarginBottom = newFloatEdit(margins, "EdtMarginBottom", 0.5, 100, 10);
    EdtMarginRight = newFloatEdit(margins, "EdtMarginRight", 0.5, 100, 10);
    ml->addWidget(label(margins, "LblMarginTop"), 0, 0);
    ml->addWidget(EdtMarginTop, 0, 1);
    ml->addWidget(label(margins, "LblMarginLeft"), 0, 2);
    ml->addWidget(EdtMarginLeft, 0, 3);
    ml->addWidget(label(margins, "LblMarginBottom"), 1, 0);
    ml->addWidget(EdtMarginBottom, 1, 1);
    ml->addWidget(label(margins, "LblMarginRight"), 1, 2);
    ml->addWidget(EdtMarginRight, 1, 3);

    auto [hf, hl] = group("GrpHeaderFooter");
    // The header and footer start at 75 pixels, converted to the millimetres this edit shows.
    EdtPageFooter = newFloatEdit(hf, "EdtPageFooter", 0, 300, Pix2mm(75));
    EdtPageHeader = newFloatEdit(hf, "EdtPageHeader", 0, 300, Pix2mm(75));
    hl->addWidget(label(hf, "LblPageHeader"), 0, 0);
    hl->addWidget(EdtPageHeader, 0, 1);
    hl->addWidget(label(hf, "LblPageFooter"), 1, 0);
    hl->addWidget(EdtPageFooter, 1, 1);

    auto [sec, sl] = group("GrpSectionHeights");
    EdtSecFooter = newFloatEdit(sec, "EdtSecFooter", 0, 300, 0);
    EdtSecHeader = newFloatEdit(sec, "EdtSecHeader", 0, 300, 0);
    sl->addWidget(label(sec, "LblSecHeader"), 0, 0);
    sl->addWidget(EdtSecHeader, 0, 1);
    sl->addWidget(label(sec, "LblSecFooter"), 1, 0);
    sl->addWidget(EdtSecFooter, 1, 1);
    h->addStretch(1);

    // The signal activated comes from the user's choice and not from setCurrentIndex, so filling
    // the combo from a report does not come back here and no FFilling test is needed. Row 1 is
    // landscape, whatever else is portrait.
    connect(CmbOrientation, &QComboBox::activated, this, [this](int i) {
        FRepDesign->PagePan()->SetOrientation(i == 1 ? vrpoLandscape : vrpoPortrait);
    });
    // Index -1 (no row) is raised to 0 before the cast, so the value handed on is not negative.
    connect(CmbPaperType, &QComboBox::activated, this,
            [this](int i) { FRepDesign->PagePan()->SetPaperSize(TVR_PaperSize(std::max(0, i))); });
    // The paper edits apply on Enter or on leaving the edit, not at each key: while 210 is typed,
    // the page does not pass through widths of 2 and 21. Setting the value from code does not send
    // this signal. Dimension 0 is the width, 1 the height.
    connect(EdtPaperWidth, &QLineEdit::editingFinished, this,
            [this] { FRepDesign->PagePan()->SetPaperDim(0, EdtPaperWidth->GetValue()); });
    connect(EdtPaperHeight, &QLineEdit::editingFinished, this,
            [this] { FRepDesign->PagePan()->SetPaperDim(1, EdtPaperHeight->GetValue()); });
    // The numbers are the margin indexes of SetMyMargin: left, top, right, bottom. They differ
    // from the order in which the edits stand on the panel.
    const std::pair<TMyFloatEdit *, int> margin[] = {
        {EdtMarginLeft, 0}, {EdtMarginTop, 1}, {EdtMarginRight, 2}, {EdtMarginBottom, 3}};
    // The pair is copied into e and i because C++ before C++20 does not let a lambda capture
    // structured bindings.
    for (const auto &[edit, index] : margin) {
        TMyFloatEdit *e = edit;
        const int i = index;
        connect(e, &QLineEdit::editingFinished, this, [this, e, i] { FRepDesign->PagePan()->SetMyMargin(i, e->GetValue()); });
    }
    // Both edits share this handler, so each time both heights are written; the one that was not
    // touched is written with the value it shows.
    const auto pageHeights = [this] {
        FRepDesign->PageHeader()->SetSecHeight(EdtPageHeader->GetValue());
        FRepDesign->PageFooter()->SetSecHeight(EdtPageFooter->GetValue());
        FRepDesign->RefreshDisplay();
    };
    connect(EdtPageHeader, &QLineEdit::editingFinished, this, pageHeights);
    connect(EdtPageFooter, &QLineEdit::editingFinished, this, pageHeights);
    const auto secHeights = [this](bool Header) {
        TRepSecPan *s = FRepDesign->SelectedSection();
        // Without a selected section, or with one that has no owner, there is no header and footer
        // pair to set. With one, the heights go to the header and footer of the section's owner,
        // whichever of its parts is selected.
        if (!s || !s->Owner())
            return;
        if (Header)
            s->Owner()->Header()->SetSecHeight(EdtSecHeader->GetValue());
        else
            s->Owner()->Footer()->SetSecHeight(EdtSecFooter->GetValue());
        FRepDesign->RefreshDisplay();
    };
    connect(EdtSecHeader, &QLineEdit::editingFinished, this, [secHeights] { secHeights(true); });
    connect(EdtSecFooter, &QLineEdit::editingFinished, this, [secHeights] { secHeights(false); });
}

void TFrmReportDesign::BuildSidePanel(QWidget *Host)
{
    auto *v = new QVBoxLayout(Host);
    v->setContentsMargins(2, 2, 2, 2);
    const auto label = [](QWidget *Parent, const char *Name) {
        auto *l = new QLabel(Parent);
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    const auto swatch = [this](QWidget *Parent, const char *Name) {
        auto *f = new QFrame(Parent);
        f->setObjectName(QLatin1String(Name));
        f->setFrameShape(QFrame::Box);
        f->setFixedSize(36, 18);
        // A plain frame does not paint its background by itself; without this the colour that
        // ShowColor puts into the palette would not be seen.
        f->setAutoFillBackground(true);
        // A QFrame has no clicked signal, so the click that opens the colour choice is caught as a
        // mouse release in eventFilter.
        f->installEventFilter(this);
        return f;
    };
    GrpObject = new QGroupBox(Host);
    GrpObject->setObjectName(QStringLiteral("GrpObject"));
    auto *g = new QGridLayout(GrpObject);
    g->setContentsMargins(4, 2, 4, 2);
    EdtTop = newFloatEdit(GrpObject, "EdtTop", 0, 1000, 0);
    EdtLeft = newFloatEdit(GrpObject, "EdtLeft", 0, 1000, 0);
    EdtWidth = newFloatEdit(GrpObject, "EdtWidth", 0, 1000, 0);
    EdtHeight = newFloatEdit(GrpObject, "EdtHeight", 0, 1000, 0);
    g->addWidget(label(GrpObject, "LblTop"), 0, 0);
    g->addWidget(EdtTop, 0, 1);
    g->addWidget(label(GrpObject, "LblLeft"), 0, 2);
    g->addWidget(EdtLeft, 0, 3);
    g->addWidget(label(GrpObject, "LblWidth"), 1, 0);
    g->addWidget(EdtWidth, 1, 1);
    g->addWidget(label(GrpObject, "LblHeight"), 1, 2);
    g->addWidget(EdtHeight, 1, 3);
    g->addWidget(label(GrpObject, "LblText"), 2, 0);
    EdtText = new TMyEdit(GrpObject);
    EdtText->setObjectName(QStringLiteral("EdtText"));
    g->addWidget(EdtText, 2, 1, 1, 3);
    ChkBorder = new QCheckBox(GrpObject);
    ChkBorder->setObjectName(QStringLiteral("ChkBorder"));
    EdtBorderWidth = new TMyIntEdit(GrpObject);
    EdtBorderWidth->setObjectName(QStringLiteral("EdtBorderWidth"));
    EdtBorderWidth->SetMaxValue(10);
    EdtBorderWidth->setMaximumWidth(40);
    ShpBorderColor = swatch(GrpObject, "ShpBorderColor");
    g->addWidget(ChkBorder, 3, 0);
    g->addWidget(EdtBorderWidth, 3, 1);
    g->addWidget(ShpBorderColor, 3, 2);
    lblFontStyleHolder = label(GrpObject, "lblFontStyleHolder");
    lblFontStyleHolder->setVisible(false);
    CmbLineStyle = new TLineStyleComboBox(GrpObject);
    CmbLineStyle->setObjectName(QStringLiteral("CmbLineStyle"));
    CmbLineStyle->SetDisplayText(false);
    CmbLineStyle->setFont(lblFontStyleHolder->font());
    g->addWidget(CmbLineStyle, 3, 3);
    ChkShadow = new QCheckBox(GrpObject);
    ChkShadow->setObjectName(QStringLiteral("ChkShadow"));
    EdtShadowWidth = new TMyIntEdit(GrpObject);
    EdtShadowWidth->setObjectName(QStringLiteral("EdtShadowWidth"));
    EdtShadowWidth->SetMaxValue(10);
    EdtShadowWidth->setMaximumWidth(40);
    ShpShadowColor = swatch(GrpObject, "ShpShadowColor");
    g->addWidget(ChkShadow, 4, 0);
    g->addWidget(EdtShadowWidth, 4, 1);
    g->addWidget(ShpShadowColor, 4, 2);
    ChkFill = new QCheckBox(GrpObject);
    ChkFill->setObjectName(QStringLiteral("ChkFill"));
    ShpFillColor = swatch(GrpObject, "ShpFillColor");
    g->addWidget(ChkFill, 5, 0, 1, 2);
    g->addWidget(ShpFillColor, 5, 2);
    g->addWidget(label(GrpObject, "LblFieldCodeCaption"), 6, 0);
    LblFieldCode = label(GrpObject, "LblFieldCode");
    EdtFieldCode = new TMyIntEdit(GrpObject);
    EdtFieldCode->setObjectName(QStringLiteral("EdtFieldCode"));
    EdtFieldCode->SetMaxValue(2147483647);
    g->addWidget(LblFieldCode, 6, 1);
    g->addWidget(EdtFieldCode, 6, 2, 1, 2);
    ChkIsBarCode = new QCheckBox(GrpObject);
    ChkIsBarCode->setObjectName(QStringLiteral("ChkIsBarCode"));
    ChkIsBarCode->setAttribute(Qt::WA_TransparentForMouseEvents); // shows, does not change
    ChkIsBarCode->setFocusPolicy(Qt::NoFocus);
    g->addWidget(ChkIsBarCode, 7, 0, 1, 2);
    LblMainType = label(GrpObject, "LblMainType");
    CmbMainType = new QComboBox(GrpObject);
    CmbMainType->setObjectName(QStringLiteral("CmbMainType"));
    g->addWidget(LblMainType, 8, 0);
    g->addWidget(CmbMainType, 8, 1, 1, 3);
    LstFieldCodes = new QListWidget(GrpObject);
    LstFieldCodes->setObjectName(QStringLiteral("LstFieldCodes"));
    LstFieldCodes->installEventFilter(this);
    LstFieldCodes->setMinimumHeight(140);
    g->addWidget(LstFieldCodes, 9, 0, 1, 4);
    // The catalogue controls stay hidden until SetUseCombo(true), for windows that have field
    // codes to offer.
    LblMainType->setVisible(false);
    CmbMainType->setVisible(false);
    LstFieldCodes->setVisible(false);
    v->addWidget(GrpObject);

    GrpSection = new QGroupBox(Host);
    GrpSection->setObjectName(QStringLiteral("GrpSection"));
    auto *s = new QGridLayout(GrpSection);
    s->setContentsMargins(4, 2, 4, 2);
    s->addWidget(label(GrpSection, "LblSection"), 0, 0);
    CmbSections = new QComboBox(GrpSection);
    CmbSections->setObjectName(QStringLiteral("CmbSections"));
    s->addWidget(CmbSections, 0, 1);
    LblSectionFont = label(GrpSection, "LblSectionFont");
    LblSectionFont->setWordWrap(true);
    s->addWidget(LblSectionFont, 1, 0, 1, 2);
    LstSectionFields = new QListWidget(GrpSection);
    LstSectionFields->setObjectName(QStringLiteral("LstSectionFields"));
    s->addWidget(LstSectionFields, 2, 0, 1, 2);
    const auto button = [this](const char *Name) {
        auto *b = new QPushButton(GrpSection);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    BtnSendToBack = button("BtnSendToBack");
    BtnBringToFront = button("BtnBringToFront");
    BtnSectionFont = button("BtnSectionFont");
    BtnEditTable = button("BtnEditTable");
    s->addWidget(BtnSendToBack, 3, 0);
    s->addWidget(BtnBringToFront, 3, 1);
    s->addWidget(BtnSectionFont, 4, 0);
    s->addWidget(BtnEditTable, 4, 1);
    v->addWidget(GrpSection, 1);

    // The bounds follow the edit on every change and on leaving it.
    const std::pair<TMyFloatEdit *, int> bounds[] = {{EdtLeft, 0}, {EdtTop, 1}, {EdtWidth, 2}, {EdtHeight, 3}};
    for (const auto &[edit, index] : bounds) {
        TMyFloatEdit *e = edit;
        const int i = index;
        const auto apply = [this, e, i] {
            // Without this test, showing a field's bounds would apply them again, and to all the
            // fields selected.
            if (FFilling)
                return;
            // The field reports its new bounds back; the edit being typed in keeps its text.
            FTypingIn = e;
            // During this call the surface may report the change through OnFieldModified, which
            // ends in ShowBounds. That skips the edit named in FTypingIn, as rewriting a
            // half-typed number would change the text under the cursor, while the other three
            // edits are refreshed. The mark is taken off right after, so that later reports
            // refresh all four.
            FRepDesign->ApplyToSelectedFields(i, e->GetValue());
            FTypingIn = nullptr;
        };
        e->OnChange = [apply](QObject *) { apply(); };
        connect(e, &QLineEdit::editingFinished, this, apply);
    }
    EdtText->OnChange = [this](QObject *) {
        if (!FFilling)
            FRepDesign->SetFieldText(EdtText->text());
    };
    EdtFieldCode->OnChange = [this](QObject *) {
        if (FFilling)
            return;
        const int code = EdtFieldCode->GetValue();
        FRepDesign->SetFieldCode(code);
        LblFieldCode->setText(QString::number(code));
        // Marks the code if the list now shown has it. Marking does not send itemClicked, so the
        // name in the catalogue does not replace the field's text while a code is being typed.
        SelectCodeInList(code);
    };
    connect(ChkBorder, &QCheckBox::clicked, this, [this](bool On) {
        if (FFilling)
            return;
        FRepDesign->SetFieldBorder(On);
        // A border switched on with width 0 gets width 1, as it would have nothing to show
        // otherwise. The shadow below is treated alike, with 2 as its first width. A width already
        // entered is kept.
        if (On && EdtBorderWidth->GetValue() == 0)
            EdtBorderWidth->SetValue(1);
    });
    EdtBorderWidth->OnChange = [this](QObject *) {
        if (!FFilling)
            FRepDesign->SetFieldBorderWidth(EdtBorderWidth->GetValue());
    };
    connect(ChkShadow, &QCheckBox::clicked, this, [this](bool On) {
        if (FFilling)
            return;
        FRepDesign->SetFieldShadow(On);
        if (On && EdtShadowWidth->GetValue() == 0)
            EdtShadowWidth->SetValue(2);
    });
    EdtShadowWidth->OnChange = [this](QObject *) {
        if (!FFilling)
            FRepDesign->SetFieldShadowWidth(EdtShadowWidth->GetValue());
    };
    connect(ChkFill, &QCheckBox::clicked, this, [this](bool On) {
        // The box says "filled" while the field stores "transparent", hence the negation;
        // OnSelectField turns it round again when it shows the field.
        if (!FFilling)
            FRepDesign->SetFieldTransparent(!On);
    });
    connect(CmbLineStyle, &QComboBox::activated, this, [this](int) {
        if (!FFilling)
            FRepDesign->SetFieldBorderStyle(CmbLineStyle->GetSelectedStyle());
    });
    connect(CmbMainType, &QComboBox::activated, this, [this](int) { CmbMainTypeClick(); });
    connect(LstFieldCodes, &QListWidget::itemClicked, this, [this](QListWidgetItem *) { LstFieldCodesClick(); });
    connect(CmbSections, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < FSections.size())
            FRepDesign->SelectSection(FSections[i]);
    });
    connect(LstSectionFields, &QListWidget::currentRowChanged, this, [this](int Row) {
        // Unlike itemClicked, currentRowChanged is also sent when code clears the list or sets its
        // row, so FFilling has to be tested. The range test covers row -1, sent when nothing is
        // current.
        if (FFilling || Row < 0 || Row >= FFieldObjects.size())
            return;
        TFldData *f = FFieldObjects[Row];
        // A field that is selected already is not selected again, which would refill the whole
        // panel for nothing.
        if (f != FRepDesign->SelectedField())
            FRepDesign->SelectField(f, f->Section());
    });
    // The stacking buttons and the table editor are followed by ReloadFieldList, since row n of
    // the list and FFieldObjects[n] have to describe the same field and are read anew together.
    connect(BtnSendToBack, &QPushButton::clicked, this, [this] {
        FRepDesign->SendToBack();
        ReloadFieldList();
    });
    connect(BtnBringToFront, &QPushButton::clicked, this, [this] {
        FRepDesign->BringToFront();
        ReloadFieldList();
    });
    connect(BtnSectionFont, &QPushButton::clicked, this, [this] {
        // The label is written from the section's font as it is after the call, so it is right
        // whether or not the font was changed.
        FRepDesign->SetSectionFont();
        if (TRepSecPan *sec = FRepDesign->SelectedSection())
            LblSectionFont->setText(FontToStr(sec->DefFont()));
    });
    connect(BtnEditTable, &QPushButton::clicked, this, [this] {
        FRepDesign->EditTable();
        ReloadFieldList();
    });
}

void TFrmReportDesign::BindSurface()
{
    FRepDesign->OnSectionSelected = [this](TRepDesign *, TRepSecPan *s) { OnSelectSection(s); };
    FRepDesign->OnFieldSelected = [this](TRepDesign *, TFldData *f, TRepSecPan *s) { OnSelectField(f, s); };
    FRepDesign->OnFieldModified = [this](TRepDesign *, TFldData *f, TRepSecPan *) { OnFieldModified(f); };
    // The field may have been dropped in another section, so the section is shown anew before the
    // field. Showing it first also keeps the section panel right if no field is passed, as
    // OnSelectField then stops early.
    FRepDesign->OnFieldMoved = [this](TRepDesign *, TFldData *f, TRepSecPan *s) {
        OnSelectSection(s);
        OnSelectField(f, s);
    };
    FRepDesign->OnFieldDoubleClick = [this](TRepDesign *, TFldData *f, TRepSecPan *) { OnFieldDoubleClick(f); };
    // Each callback set in this method has its counterpart in the destructor, where it is cleared.
    FRepDesign->OnPaperSettingsChanged = [this](TRepDesign *) { OnPaperSettingsChanged(); };
}

void TFrmReportDesign::LangChanged()
{
    TBaseForm::LangChanged();
    ApplyTexts();
    // The catalogue's names (in the lists and in the fields' boxes) in the new language.
    if (FUseCombo) {
        // Emptied first, so that the main types are not listed twice when the codes are loaded
        // again.
        CmbMainType->clear();
        LoadFieldsCodes();
        // The names shown are in the old language. The list stays empty until a main type is
        // picked or a field with a code is selected, either of which fills it from the reloaded
        // catalogue.
        LstFieldCodes->clear();
    }
    // The boxes get their names through FieldPlaceholder when they are drawn, so a repaint is
    // enough to show them in the new language.
    FRepDesign->update();
}

void TFrmReportDesign::ApplyTexts()
{
    const bool ar = masterdata::IsArabic();
    for (const TDesignText &t : kDesignTexts) {
        const QString text = QString::fromUtf8(ar ? t.Arabic : t.Latin);
        const QString name = QString::fromLatin1(t.Name);
        // Tool buttons are looked for first because their action needs the text as well. A
        // QToolButton copies text and tooltip from its default action whenever the action changes,
        // so with the action left out, the next change of its checked state would bring the old
        // text back.
        if (auto *b = findChild<QToolButton *>(name)) {
            b->setText(text);
            b->setToolTip(text);
            if (b->defaultAction())
                b->defaultAction()->setText(text);
        } else if (auto *w = findChild<QWidget *>(name)) {
            // The title, the label text and the text of buttons and check boxes are set by
            // different methods, so the kind of control decides. A control of another kind is left
            // as it is.
            if (auto *g = qobject_cast<QGroupBox *>(w))
                g->setTitle(text);
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
            else if (auto *a = qobject_cast<QAbstractButton *>(w))
                a->setText(text);
        }
    }
    // Changing the text of rows keeps the current choice, which clearing and refilling the combo
    // would lose.
    if (CmbOrientation) {
        CmbOrientation->setItemText(0, dText("Portrait", "رأسي"));
        CmbOrientation->setItemText(1, dText("Landscape", "أفقي"));
    }
    // Stops at the shorter of the combo and the table of five names; a sixth section would keep
    // the name it got from FillSectionsList.
    for (int i = 0; CmbSections && i < CmbSections->count() && i < 5; ++i)
        CmbSections->setItemText(i, QString::fromUtf8(kSectionNames[i][ar ? 1 : 0]));
    // A design with a name has that name as its title, which must survive a change of language.
    if (FDesignName.isEmpty())
        setWindowTitle(dText("Report Design", "تصميم التقرير"));
}

void TFrmReportDesign::SetDesignName(const QString &Name)
{
    FDesignName = Name;
    setWindowTitle(Name);
}

void TFrmReportDesign::SetUseCombo(bool Value)
{
    FUseCombo = Value;
    LblMainType->setVisible(Value);
    CmbMainType->setVisible(Value);
    LstFieldCodes->setVisible(Value);
    // The catalogue is loaded when it is first needed and not again on later calls, as long as the
    // combo has rows.
    if (Value && CmbMainType->count() == 0)
        LoadFieldsCodes();
}

void TFrmReportDesign::AfterLoadReport(TVReportBase *Report)
{
    if (!Report)
        return;
    // The controls take their values from the report first, with FFilling set, and the surface
    // reads the same report afterwards. The design does not count as saved through this: a caller
    // whose loaded report is the stored one has to call DesignSaved itself, as BtnOpenClick does.
    FFilling = true;
    CmbOrientation->setCurrentIndex(Report->GetOrientation());
    CmbPaperType->setCurrentIndex(Report->GetPaperSize());
    EdtPageHeader->SetValue(Report->Page()->GetHeader()->GetHeight());
    EdtPageFooter->SetValue(Report->Page()->GetFooter()->GetHeight());
    EdtPaperWidth->SetValue(Report->GetPaperWidth());
    EdtPaperHeight->SetValue(Report->GetPaperHeight());
    const TVR_Rect m = Report->Page()->GetMargins();
    EdtMarginLeft->SetValue(m.Left);
    EdtMarginTop->SetValue(m.Top);
    EdtMarginRight->SetValue(m.Right);
    EdtMarginBottom->SetValue(m.Bottom);
    FFilling = false;
    FRepDesign->ReadFromReport(Report);
    // The panel may still show a field or a section of the design that was replaced; this hides
    // the object group and has the field list read again.
    OnSelectSection(nullptr);
}

// Writes the surface into a new report at each call, so the receiver may change its row count,
// language or display class, as the preview does, without touching the design.
std::shared_ptr<TVReport> TFrmReportDesign::NewReportOfDesign()
{
    auto rep = std::make_shared<TVReport>();
    FRepDesign->WriteToReport(rep.get());
    rep->SetDocumentName(FDesignName);
    return rep;
}

// The design as text, for comparing. In contrast to NewReportOfDesign, the document name is not
// set, so giving the design another name through SetDesignName does not make it look changed.
QByteArray TFrmReportDesign::DesignText()
{
    auto rep = std::make_shared<TVReport>();
    FRepDesign->WriteToReport(rep.get());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ExportRep(rep.get(), buffer);
    return buffer.data();
}

// Call this after each successful save and after loading a stored design; what is on the surface
// at that moment becomes the state that DesignChanged compares with.
void TFrmReportDesign::DesignSaved()
{
    FSavedDesign = DesignText();
}

// Writes out the whole design each time, so it belongs to moments such as closing, not to each key
// or mouse move. As contents are compared and edits are not counted, a change that was taken back
// leaves the design unchanged.
bool TFrmReportDesign::DesignChanged()
{
    return DesignText() != FSavedDesign;
}

// Shows the text in the panel numbered FStatePanel, which FormCreate sets; DesignState reads the
// same panel back.
void TFrmReportDesign::ShowDesignState(const QString &Text)
{
    DisplayStatusMsg(FStatePanel, Text);
}

QString TFrmReportDesign::DesignState() const
{
    return StatusPanelText(FStatePanel);
}

void TFrmReportDesign::FormCreate()
{
    TBaseForm::FormCreate();
    // The status bar's text panel says what became of the design when it was saved.
    FStatePanel = 2;
    SetStatusPanelWidth(FStatePanel, 420);
}

// Answers true when the file was written. A cancelled dialog gives false without a message, a
// failed write gives false with one. The saved state is not touched here; that is left to the
// caller.
bool TFrmReportDesign::SaveToFile()
{
    const QString file = FFileDialog ? FFileDialog(this, true) : QString();
    if (file.isEmpty())
        return false;
    std::shared_ptr<TVReport> rep = NewReportOfDesign();
    if (!ExportRep(rep.get(), file)) {
        MsgError(dText("The design was not saved to the file.", "لم يتم حفظ التصميم في الملف."));
        return false;
    }
    ShowDesignState(masterdata::GText(QStringLiteral("MsgDesignSavedToFile"), QStringLiteral("Saved to the file %1."),
                                      QStringLiteral("تم الحفظ في الملف %1."))
                        .arg(QDir::toNativeSeparators(file)));
    return true;
}

void TFrmReportDesign::DoSaveReport()
{
    // The design's own place is its file.
    if (SaveToFile())
        DesignSaved();
}

void TFrmReportDesign::DoSaveReportAs()
{
    // The call names the class, so the version that writes to a file runs even if a derived window
    // replaces DoSaveReport to store its designs elsewhere.
    TFrmReportDesign::DoSaveReport();
}

void TFrmReportDesign::BtnNewClick()
{
    if (!MsgYN_Bool(dText("Are you sure?", "هل أنت متأكد؟")))
        return;
    // An empty page, and the window's paper and heights showing it.
    FRepDesign->NewDesign();
    // The values are read back from the emptied page instead of being repeated here, so the
    // controls agree with whatever NewDesign sets up. DesignSaved is not called: the last saved
    // text stays, and an empty page that differs from it counts as a change.
    TRepPagePan *page = FRepDesign->PagePan();
    FFilling = true;
    CmbOrientation->setCurrentIndex(page->Orientation());
    CmbPaperType->setCurrentIndex(page->PaperSize());
    EdtPaperWidth->SetValue(page->PaperWidth());
    EdtPaperHeight->SetValue(page->PaperHeight());
    EdtMarginLeft->SetValue(page->MarginLeft());
    EdtMarginTop->SetValue(page->MarginTop());
    EdtMarginRight->SetValue(page->MarginRight());
    EdtMarginBottom->SetValue(page->MarginBottom());
    EdtPageHeader->SetValue(FRepDesign->PageHeader()->GetSecHeight());
    EdtPageFooter->SetValue(FRepDesign->PageFooter()->GetSecHeight());
    FFilling = false;
    OnSelectSection(nullptr);
}

// Replaces the design by one from a file. Each check returns before the surface is touched, and
// the file is loaded into a separate report first, so a file that cannot be opened, has no report
// section or fails to load leaves the current design as it was.
void TFrmReportDesign::BtnOpenClick()
{
    const QString file = FFileDialog ? FFileDialog(this, false) : QString();
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Read as a whole because it is used twice: searched for the section name in any letter case,
    // through an upper-case copy, and then parsed unaltered.
    QByteArray data = f.readAll();
    // Only a design text replaces the design: it has its report section.
    if (!data.toUpper().contains("[REPORT]"))
        return;
    // The buffer works on data itself and makes no copy, so data has to live until the loading is
    // done.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    auto rep = std::make_shared<TVReport>();
    if (!LoadRepFromStorage(rep.get(), buffer))
        return;
    AfterLoadReport(rep.get());
    // A design kept in files is the file opened; one stored elsewhere (a layout) has changed.
    if (!HasOwnStore())
        DesignSaved();
}

void TFrmReportDesign::DoAddReportField(int Type, int LineType, int FieldCode)
{
    // Null means that no field was added; the selection and the list then stay as they were.
    TFldData *f = FRepDesign->AddReportField(Type, LineType, FieldCode);
    if (!f)
        return;
    // A text of the designer's own shows the word for a text until it is typed over; a field
    // filled at print stays empty and shows its kind or its code's name in grey.
    if (auto *t = dynamic_cast<TFldText *>(f); t && !t->FilledAtPrint() && t->Text().isEmpty())
        t->SetText(fieldKindName(t));
    // Selected before the list is rebuilt, because ReloadFieldList marks the row of the field that
    // the surface has selected.
    FRepDesign->SelectField(f, f->Section());
    ReloadFieldList();
}

void TFrmReportDesign::DoPreviewReport()
{
    bool ok = false;
    // "12" gives 12 rows, while an empty answer or one that is no number, such as "abc", gives 5.
    int rows = InputBox(dText("Test report", "تجربة التقرير"), dText("Rows count", "عدد السطور"), QStringLiteral("5"))
                   .trimmed()
                   .toInt(&ok);
    if (!ok)
        rows = 5;
    std::shared_ptr<TVReport> rep = NewReportOfDesign();
    rep->SetRowCount(rows);
    rep->SetFormStyle(vrfsNormal);
    // The preview waits for its window: it is modal.
    const TRepDisplayClass display = GetRepDisplayClass();
    rep->SetRepDisplayClass([display](QWidget *Owner) {
        TRepDisplay *d = display ? display(Owner) : nullptr;
        if (d)
            d->setWindowModality(Qt::ApplicationModal);
        return d;
    });
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The report is shown twice, first in the window's own reading direction and then in the
    // other. From a right-to-left window the first title is the Arabic one and the second starts
    // with "Test".
    for (int pass = 0; pass < 2; ++pass) {
        const bool passRtl = pass == 0 ? rtl : !rtl;
        rep->SetPrintLang(passRtl ? vrdRightToLeft : vrdLeftToRight);
        const QString title = (passRtl ? QStringLiteral("تجربة ") : QStringLiteral("Test ")) + FDesignName;
        // A QPointer, because the preview may be deleted while this method waits; it then turns to
        // null and the last test below passes over it.
        QPointer<TRepDisplay> d = rep->DisplayReport(this, title);
        // With no window for one direction, the other is not tried either.
        if (!d)
            return;
        if (FPreviewShown) {
            FPreviewShown(d);
        } else {
            // Waits until the preview has been destroyed, not merely hidden, so a display class
            // used here must delete its window on closing. The next pass, and the release of the
            // report at the end of the method, then come after the window is gone.
            QEventLoop loop;
            connect(d.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // After the event loop the pointer is null; this closes the window when FPreviewShown was
        // called and left it open.
        if (d)
            d->close();
    }
}

// ---------------------------------------------------------------------------------------
// Showing the selection

QString TFrmReportDesign::FontToStr(const TVR_Font &Font)
{
    // Style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strikeout. Each name is added with
    // ", " behind it and the last two characters are cut off again, so Arial 10.5 with style 5 (1
    // + 4) gives "Arial, 10, [bold, underline]". The size loses its fraction in the cast to int.
    QString styles;
    if (Font.Style & 1)
        styles += QStringLiteral("bold, ");
    if (Font.Style & 2)
        styles += QStringLiteral("italic, ");
    if (Font.Style & 4)
        styles += QStringLiteral("underline, ");
    if (Font.Style & 8)
        styles += QStringLiteral("strikeout, ");
    if (!styles.isEmpty())
        styles = QLatin1Char('[') + styles.left(styles.size() - 2) + QLatin1Char(']');
    // One arg() call with three values replaces them in a single pass, so a "%2" inside a font
    // name would stay as it is.
    return QStringLiteral("%1, %2, %3").arg(Font.Name, QString::number(int(Font.Size)), styles);
}

// Clears what the window shows of a field; the selection in the surface stays. The buttons are
// unchecked through setChecked, which does not run their click handlers.
void TFrmReportDesign::UnSelect()
{
    GrpObject->setVisible(false);
    // The pointers in one braced list must have the same type, so the arrays of five buttons and
    // those of three need a loop each.
    for (auto *group : {&hAlignBtns, &vAlignBtns, &hAlignmentBtns})
        for (QToolButton *b : *group)
            if (b)
                b->defaultAction()->setChecked(false);
    for (auto *group : {&vAlignmentBtns, &BidiBtns})
        for (QToolButton *b : *group)
            if (b)
                b->defaultAction()->setChecked(false);
    for (const char *n : {"BtnBold", "BtnItalic", "BtnUnderLine"})
        if (QToolButton *b = Button(QLatin1String(n)))
            b->defaultAction()->setChecked(false);
}

void TFrmReportDesign::ReloadFieldList()
{
    // Clearing the list and setting its row both send currentRowChanged, whose handler would
    // otherwise select a field while FFieldObjects is being rebuilt.
    FFilling = true;
    LstSectionFields->clear();
    FFieldObjects.clear();
    // The section is asked of the surface, not passed in, so the list follows the surface's
    // selection. Without one it stays empty.
    if (TRepSecPan *s = FRepDesign->SelectedSection()) {
        QStringList lines;
        // Fills the lines and FFieldObjects side by side. The lines are then replaced by numbered
        // names, for instance "001 - Text: Customer" for the first; the number is padded to three
        // digits.
        s->GetSectionFields(lines, FFieldObjects);
        for (int n = 0; n < lines.size() && n < FFieldObjects.size(); ++n)
            lines[n] = QStringLiteral("%1 - %2").arg(QString::number(n + 1).rightJustified(3, QLatin1Char('0')),
                                                     fieldListName(FFieldObjects[n]));
        LstSectionFields->addItems(lines);
        // When the selected field is not in this section, the index is -1 and no row is marked.
        const int i = FFieldObjects.indexOf(FRepDesign->SelectedField());
        LstSectionFields->setCurrentRow(i);
    }
    // FFilling is a plain flag and not a counter: it is cleared here even if a caller had set it.
    // A method that goes on filling controls after calling this one, OnSelectSection or ShowBounds
    // has to set it again.
    FFilling = false;
}

// Shows a section in the side panel, or an empty panel for null. It starts by hiding the object
// group, so a field has to be shown after its section and not before.
void TFrmReportDesign::OnSelectSection(TRepSecPan *Section)
{
    UnSelect();
    FFilling = true;
    if (Section) {
        CmbSections->setCurrentIndex(int(FSections.indexOf(Section)));
        LblSectionFont->setText(FontToStr(Section->DefFont()));
        // A section without an owner has no header and footer of its own to show, and both heights
        // read 0.
        TRepMainSecPan *c = Section->Owner();
        EdtSecHeader->SetValue(c ? c->Header()->GetSecHeight() : 0);
        EdtSecFooter->SetValue(c ? c->Footer()->GetSecHeight() : 0);
    } else {
        CmbSections->setCurrentIndex(-1);
        LblSectionFont->clear();
        EdtSecHeader->SetValue(0);
        EdtSecFooter->SetValue(0);
    }
    FFilling = false;
    ReloadFieldList();
}

void TFrmReportDesign::ShowColor(QFrame *Swatch, unsigned Color)
{
    QPalette p = Swatch->palette();
    p.setColor(QPalette::Window, ColorFromNumber(Color));
    Swatch->setPalette(p);
    // The number is also kept as a property of the swatch, so it can be read back without
    // converting the palette's colour.
    Swatch->setProperty("Color", Color);
}

void TFrmReportDesign::ShowBounds(TFldData *Field)
{
    FFilling = true;
    const std::pair<TMyFloatEdit *, double> shown[] = {
        {EdtTop, Field->TopMm()}, {EdtLeft, Field->LeftMm()}, {EdtWidth, Field->WidthMm()}, {EdtHeight, Field->HeightMm()}};
    for (const auto &[edit, mm] : shown)
        if (edit != FTypingIn)
            edit->SetValue(mm);
    FFilling = false;
}

void TFrmReportDesign::OnSelectField(TFldData *Field, TRepSecPan *Section)
{
    UnSelect();
    if (!Field)
        return;
    // Comes before the fill because it rebuilds FFieldObjects, in which the row is looked up next,
    // and because it leaves FFilling cleared.
    OnSelectSection(Section);
    FFilling = true;
    LstSectionFields->setCurrentRow(int(FFieldObjects.indexOf(Field)));
    LblFieldCode->setText(QString::number(Field->FieldCode()));
    EdtFieldCode->SetValue(Field->FieldCode());
    enum { bLeft = 1, bTop = 2, bWidth = 4, bHeight = 8, bText = 16, bBorder = 32, bShadow = 64, bFill = 128 };
    // The bits say which controls are enabled at the end. Position, size and border line are there
    // for each field, and the casts below add fill, shadow and text. A field that is a shape but
    // neither shadowed nor a text ends with 1 + 2 + 4 + 8 + 32 + 128 = 175.
    int bits = bLeft | bTop | bWidth | bHeight | bBorder;
    if (auto *b = dynamic_cast<TFldBaseLine *>(Field)) {
        EdtBorderWidth->SetValue(b->BorderWidth());
        ShowColor(ShpBorderColor, b->BorderColor());
        CmbLineStyle->SetSelectedStyle(b->BorderStyle());
    }
    // The check box starts unchecked and locked. A line shows it checked but still locked, since
    // the line is itself the border; a shape may switch its border on and off. The border's width,
    // colour and style stay enabled for both.
    ChkBorder->setEnabled(false);
    ChkBorder->setChecked(false);
    if (dynamic_cast<TFldLine *>(Field))
        ChkBorder->setChecked(true);
    bool borderEnabled = false;
    if (auto *s = dynamic_cast<TFldShape *>(Field)) {
        borderEnabled = true;
        ChkBorder->setChecked(s->HasBorder());
        ShowColor(ShpFillColor, s->FillColor());
        ChkFill->setChecked(!s->Transparent());
        bits |= bFill;
    }
    if (auto *s = dynamic_cast<TFldShapeWithShadow *>(Field)) {
        ChkShadow->setChecked(s->Shadow());
        EdtShadowWidth->SetValue(s->ShadowWidth());
        ShowColor(ShpShadowColor, s->ShadowColor());
        bits |= bShadow;
    }
    if (auto *t = dynamic_cast<TFldSimpleText *>(Field)) {
        EdtText->setText(t->Text());
        // The alignment is forced into 0 to 4 because it indexes the button array; a value outside
        // would read past it. The vertical and bidi arrays have three buttons, hence 0 to 2.
        if (QToolButton *b = hAlignmentBtns[size_t(std::clamp(t->HAlignment(), 0, 4))])
            b->defaultAction()->setChecked(true);
        if (QToolButton *b = vAlignmentBtns[size_t(std::clamp(t->VAlignment(), 0, 2))])
            b->defaultAction()->setChecked(true);
        if (QToolButton *b = BidiBtns[size_t(std::clamp(int(t->BiDiMode()), 0, 2))])
            b->defaultAction()->setChecked(true);
        bits |= bText;
        ChkIsBarCode->setChecked(Field->FldTypeId() == vrftBarCode);
        // The font style buttons are set for TFldText alone; for other simple texts they stay
        // unchecked, as UnSelect left them.
        if (dynamic_cast<TFldText *>(Field)) {
            Button(QStringLiteral("BtnBold"))->defaultAction()->setChecked(t->HasFontStyle(0));
            Button(QStringLiteral("BtnItalic"))->defaultAction()->setChecked(t->HasFontStyle(1));
            Button(QStringLiteral("BtnUnderLine"))->defaultAction()->setChecked(t->HasFontStyle(2));
        }
    } else {
        EdtText->clear();
        ChkIsBarCode->setChecked(false);
    }
    // Pictures use the same alignment buttons as texts, though they are not simple texts and so
    // skip the block above.
    if (auto *p = dynamic_cast<TFldBitmap *>(Field)) {
        if (QToolButton *b = hAlignmentBtns[size_t(std::clamp(p->HAlignment(), 0, 4))])
            b->defaultAction()->setChecked(true);
        if (QToolButton *b = vAlignmentBtns[size_t(std::clamp(p->VAlignment(), 0, 2))])
            b->defaultAction()->setChecked(true);
    }
    // The value is the index of the button, so it is tested against the last one, the full width;
    // the vertical rule is tested likewise against the full height.
    if (Field->HorizAlign() <= vrhfaWidth)
        hAlignBtns[size_t(Field->HorizAlign())]->defaultAction()->setChecked(true);
    if (Field->VertAlign() <= vrvfaHeight)
        vAlignBtns[size_t(Field->VertAlign())]->defaultAction()->setChecked(true);

    GrpObject->setVisible(true);
    EdtLeft->setEnabled(bits & bLeft);
    EdtTop->setEnabled(bits & bTop);
    EdtWidth->setEnabled(bits & bWidth);
    EdtHeight->setEnabled(bits & bHeight);
    EdtText->setEnabled(bits & bText);
    ChkIsBarCode->setEnabled(bits & bText);
    ChkBorder->setEnabled(borderEnabled && (bits & bBorder));
    EdtBorderWidth->setEnabled(bits & bBorder);
    ShpBorderColor->setEnabled(bits & bBorder);
    CmbLineStyle->setEnabled(bits & bBorder);
    ChkShadow->setEnabled(bits & bShadow);
    EdtShadowWidth->setEnabled(bits & bShadow);
    ShpShadowColor->setEnabled(bits & bShadow);
    ChkFill->setEnabled(bits & bFill);
    ShpFillColor->setEnabled(bits & bFill);
    FFilling = false;
    // Ends with FFilling cleared, which is why it is set again further down for the field code
    // lists.
    ShowBounds(Field);

    // The code's main type: code div 100, or div 10000 when that gives 100 or more.
    const int code = Field->FieldCode();
    FFilling = true;
    if (code < 1) {
        CmbMainType->setCurrentIndex(-1);
        LstFieldCodes->clear();
    } else {
        // Code 1234 gives 12. Code 123456 first gives 1234, which is 100 or more, so it is divided
        // by 10000 instead and also gives 12. The edge lies at 10000: 9999 gives 99, while 10000
        // gives 100 and so becomes 1.
        int main = code / 100;
        if (main >= 100)
            main = code / 10000;
        // The main types are found by their number as text. For one that is not listed, i is -1
        // and the combo shows nothing.
        const int i = CmbMainType->findText(QString::number(main));
        CmbMainType->setCurrentIndex(i);
        FillCodeList(i >= 0 ? CmbMainType->itemText(i) : QString());
        SelectCodeInList(code);
    }
    FFilling = false;
}

void TFrmReportDesign::OnFieldModified(TFldData *Field)
{
    if (Field)
        ShowBounds(Field);
}

// Reads back the width and height alone, as these are what a newly chosen paper type or
// orientation changes without the user typing them.
void TFrmReportDesign::OnPaperSettingsChanged()
{
    FFilling = true;
    EdtPaperWidth->SetValue(FRepDesign->PagePan()->PaperWidth());
    EdtPaperHeight->SetValue(FRepDesign->PagePan()->PaperHeight());
    FFilling = false;
}

// On a line, each double click moves it to the next alignment in its box; on a picture, it asks
// for an image file. Other fields, and null, pass both casts and nothing happens.
void TFrmReportDesign::OnFieldDoubleClick(TFldData *Field)
{
    if (auto *l = dynamic_cast<TFldLine *>(Field)) {
        const TVR_LineAlignment a = l->LineAlignment();
        switch (l->LineType()) {
        case vrltHorizontal:
            // Goes round top, middle, bottom and back to top; an alignment that is none of these
            // starts again at top. Vertical lines go round left, centre and right, and diagonal
            // ones switch between left and right.
            l->SetLineAlignment(a == vrlaTop ? vrlaMiddle : a == vrlaMiddle ? vrlaBottom : vrlaTop);
            break;
        case vrltVertical:
            l->SetLineAlignment(a == vrlaLeft ? vrlaCenter : a == vrlaCenter ? vrlaRight : vrlaLeft);
            break;
        default: l->SetLineAlignment(a == vrlaLeft ? vrlaRight : vrlaLeft); break;
        }
        // The field was changed directly and not through the surface, so the surface has to be
        // told to repaint.
        FRepDesign->update();
        return;
    }
    if (auto *p = dynamic_cast<TFldBitmap *>(Field)) {
        const QString file = FPictureDialog ? FPictureDialog(this) : QString();
        if (file.isEmpty())
            return;
        QImageReader reader(file);
        const QImage picture = reader.read();
        // A file that cannot be read as an image gives a null picture, and the field then keeps
        // the one it has.
        if (!picture.isNull())
            p->SetBitmap(picture);
        FRepDesign->update();
    }
}

// ---------------------------------------------------------------------------------------
// Field codes

void TFrmReportDesign::FillCodeList(const QString &MainType)
{
    LstFieldCodes->clear();
    // A main type that is not in the catalogue yields an empty list of entries, which leaves the
    // list box cleared.
    for (const auto &entry : FIni.value(MainType)) {
        // Passing the list box as parent adds the item to it and gives it ownership. The code
        // travels in the item's user data, where SelectCodeInList and LstFieldCodesClick read it.
        auto *item = new QListWidgetItem(entry.first, LstFieldCodes);
        item->setData(Qt::UserRole, entry.second);
    }
}

void TFrmReportDesign::SelectCodeInList(int Code)
{
    // The mark is taken off first, so a code that is not in the list leaves no row marked instead
    // of the previous one. If a code occurs twice, its first row is taken.
    LstFieldCodes->setCurrentRow(-1);
    for (int i = 0; i < LstFieldCodes->count(); ++i)
        if (LstFieldCodes->item(i)->data(Qt::UserRole).toInt() == Code) {
            LstFieldCodes->setCurrentRow(i);
            break;
        }
}

void TFrmReportDesign::CmbMainTypeClick() { FillCodeList(CmbMainType->currentText()); }

// Gives the selected field a code together with the text that stands for it. The three controls
// are filled under FFilling, so their handlers do not send half of the pair; then code and text
// are each sent to the surface once. Code 0 with an empty text takes the code off the field.
void TFrmReportDesign::TakeCode(int Code, const QString &Name)
{
    FFilling = true;
    EdtFieldCode->SetValue(Code);
    LblFieldCode->setText(QString::number(Code));
    EdtText->setText(Name);
    FFilling = false;
    FRepDesign->SetFieldCode(Code);
    FRepDesign->SetFieldText(Name);
}

void TFrmReportDesign::LstFieldCodesClick()
{
    QListWidgetItem *item = LstFieldCodes->currentItem();
    if (!item || FFilling)
        return;
    TakeCode(item->data(Qt::UserRole).toInt(), item->text());
}

// ---------------------------------------------------------------------------------------

bool TFrmReportDesign::eventFilter(QObject *Watched, QEvent *e)
{
    // The resize is only watched: the event goes on to the base class below, so the scroll box
    // still handles it.
    if (Watched == ScrollBox1 && e->type() == QEvent::Resize) {
        ResetScroll();
    } else if (Watched == LstFieldCodes && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Delete) {
            // Delete in the code list removes the code and the text from the field, not an entry
            // from the catalogue. Returning true keeps the list from handling the key as well.
            TakeCode(0, QString());
            return true;
        }
        if (key == Qt::Key_Insert) {
            // Insert takes a code by hand, even one the catalogue lacks: "1205" sets code 1205
            // with the text "#1205". An answer that is no number counts as 0.
            const QString answer =
                InputBox(QApplication::applicationName(), dText("Enter Field Code", "أدخل كود الحقل"), QStringLiteral("0"));
            bool ok = false;
            int code = answer.trimmed().toInt(&ok);
            if (!ok)
                code = 0;
            TakeCode(code, QStringLiteral("#") + QString::number(code));
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        // The surface's setter answers a colour number, which the swatch then shows. A disabled
        // swatch, meaning that the field has no such colour, falls through to the base class.
        if (Watched == ShpBorderColor && ShpBorderColor->isEnabled()) {
            ShowColor(ShpBorderColor, FRepDesign->SetFieldBorderColor());
            return true;
        }
        if (Watched == ShpShadowColor && ShpShadowColor->isEnabled()) {
            ShowColor(ShpShadowColor, FRepDesign->SetFieldShadowColor());
            return true;
        }
        // The fill colour can be chosen only while the field is filled; on a transparent field the
        // click is passed on.
        if (Watched == ShpFillColor && ShpFillColor->isEnabled() && ChkFill->isChecked()) {
            ShowColor(ShpFillColor, FRepDesign->SetFieldFillColor());
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

void TFrmReportDesign::ResetScroll()
{
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TFrmReportDesign::showEvent(QShowEvent *e)
{
    // The base class goes first; the page is then brought back to its top left corner each time
    // the window is shown.
    TBaseForm::showEvent(e);
    ResetScroll();
}

// Decides whether the window may close, asking the user when the design differs from its saved
// state. Both the window's close button and reject() come through here by way of closeEvent.
bool TFrmReportDesign::MayClose()
{
    if (!DesignChanged())
        return true;
    switch (MsgYNC(masterdata::GText(QStringLiteral("MsgDesignUnsaved"),
                                     QStringLiteral("The changes to this design are not saved. Save them before "
                                                    "closing? Yes saves them, No closes without them, Cancel goes "
                                                    "back to the design."),
                                     QStringLiteral("لم تحفظ التغييرات على هذا التصميم. هل تحفظها قبل الإغلاق؟ نعم "
                                                    "تحفظها، ولا تغلق بدونها، وإلغاء يعود إلى التصميم.")))) {
    case msbYes:
        // This returns no result, so success is read from the design itself: a save that worked
        // has moved the saved state, and nothing differs any more.
        DoSaveReport();
        // Not saved (no file chosen, no right, the server gone): the design stays open.
        return !DesignChanged();
    case msbNo:
        return true;
    // Cancel, and any answer other than Yes and No, keeps the window open.
    default:
        return false;
    }
}

void TFrmReportDesign::closeEvent(QCloseEvent *e)
{
    if (!MayClose()) {
        // An ignored close event leaves the window open and so also keeps it from being deleted.
        e->ignore();
        return;
    }
    // The widget's own close: the dialog's would reject, which asks again.
    e->accept();
}

// A dialog's own reject(), which the Escape key calls, would hide the window without a close event
// and so without the question about unsaved changes. Going through close() leads to closeEvent and
// MayClose.
void TFrmReportDesign::reject()
{
    close();
}

} // namespace report

/*
 * Builds the line area of a sales window, a grid beside a tabbed side panel, and decides what of
 * it is seen. Make creates all the controls once and returns their pointers in a plain struct that
 * owns nothing, as the widgets belong to their Qt parents. Arrange then shows or hides the panel
 * and its pages for a given document. It addresses the pages by index, so it depends on the order
 * in which Make adds them.
 */
#include "trade/forms/SaleLinesArea.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/SaleDoc.h"
#include "trade/forms/SaleFormParts.h"

// Members the plain variant does not build (spl1, tsCeramic and the three ceramic edits) stay
// null, and the code below tests for that instead of keeping Full. panTemp2 is not put into a
// layout of Parent; that is left to the caller.
TSaleLinesArea TSaleLinesArea::Make(QWidget *Parent, bool Full)
{
    TSaleLinesArea a;
    a.panTemp2 = salesforms::panel(Parent, QStringLiteral("panTemp2"));
    auto *middle = salesforms::hbox(a.panTemp2, 4);
    QWidget *holder = a.panTemp2;
    if (Full) {
        a.spl1 = new QSplitter(Qt::Horizontal, a.panTemp2);
        a.spl1->setObjectName(QStringLiteral("spl1"));
        middle->addWidget(a.spl1);
        holder = a.spl1;
    }
    a.PanGridItems = salesforms::panel(holder, QStringLiteral("PanGridItems"));
    auto *gl = new QVBoxLayout(a.PanGridItems);
    gl->setContentsMargins(0, 0, 0, 0);
    a.GridItems = new TVStringGrid(a.PanGridItems);
    a.GridItems->setObjectName(QStringLiteral("GridItems"));
    gl->addWidget(a.GridItems);
    a.PanSpecifications = salesforms::panel(holder, QStringLiteral("PanSpecifications"));
    auto *spv = new QVBoxLayout(a.PanSpecifications);
    spv->setContentsMargins(0, 0, 0, 0);
    a.pgcSpec = new QTabWidget(a.PanSpecifications);
    a.pgcSpec->setObjectName(QStringLiteral("pgcSpec"));
    // The pages are made without a parent because addTab hands them to the tab widget.
    a.tsSpec = salesforms::panel(nullptr, QStringLiteral("tsSpec"));
    auto *tl = new QVBoxLayout(a.tsSpec);
    tl->setContentsMargins(0, 0, 0, 0);
    a.EdtSpecifications = new QPlainTextEdit(a.tsSpec);
    a.EdtSpecifications->setObjectName(QStringLiteral("EdtSpecifications"));
    a.EdtSpecifications->setReadOnly(!Full);
    tl->addWidget(a.EdtSpecifications);
    a.tsItemImage = salesforms::panel(nullptr, QStringLiteral("tsItemImage"));
    auto *il = new QVBoxLayout(a.tsItemImage);
    il->setContentsMargins(0, 0, 0, 0);
    a.scrlbxItemImage = new QScrollArea(a.tsItemImage);
    a.scrlbxItemImage->setObjectName(QStringLiteral("scrlbxItemImage"));
    a.imgItemImage = new QLabel(a.scrlbxItemImage);
    a.imgItemImage->setObjectName(QStringLiteral("imgItemImage"));
    // The scroll area does not resize its widget by default, so a picture label larger than the
    // view is scrolled, not squeezed.
    a.scrlbxItemImage->setWidget(a.imgItemImage);
    il->addWidget(a.scrlbxItemImage);
    // These two calls fix the indexes Arrange uses: 0 for specifications, 1 for the picture; the
    // ceramic page becomes 2.
    a.pgcSpec->addTab(a.tsSpec, QObject::tr("Specifications"));
    a.pgcSpec->addTab(a.tsItemImage, QObject::tr("Item image"));
    if (Full) {
        a.tsCeramic = salesforms::panel(nullptr, QStringLiteral("tsCeramic"));
        auto *cl = new QVBoxLayout(a.tsCeramic);
        cl->setContentsMargins(2, 2, 2, 2);
        // The row needs its layout before the caption and the edit are added, since both go in
        // through r->layout().
        auto ceramic = [&](const QString &Name, const QString &Label, const QString &Caption, int Decimals) {
            auto *r = salesforms::panel(a.tsCeramic, Name + QStringLiteral("Pan"));
            salesforms::hbox(r);
            salesforms::label(r, Label, Caption);
            auto *e = new TMyFloatEdit(r);
            e->setObjectName(Name);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->SetDecimals(Decimals);
            r->layout()->addWidget(e);
            cl->addWidget(r);
            return e;
        };
        a.edtItemsCount =
            ceramic(QStringLiteral("edtItemsCount"), QStringLiteral("LblItemsCount"), QObject::tr("Items"), 0);
        a.edtCartonCount1 =
            ceramic(QStringLiteral("edtCartonCount1"), QStringLiteral("LblCartonCount"), QObject::tr("Cartons"), 0);
        // Three decimals of a ton show the weight down to a kilogram; the two counts above are
        // whole numbers.
        a.edtCeramicWeight = ceramic(QStringLiteral("edtCeramicWeight"), QStringLiteral("LblCeramicWeight"),
                                     QObject::tr("Weight (tons)"), 3);
        cl->addStretch(1);
        a.pgcSpec->addTab(a.tsCeramic, QObject::tr("Ceramic"));
    } else {
        // There is no splitter to drag in this variant, so the panel gets a fixed width and the
        // grid takes the rest.
        a.PanSpecifications->setFixedWidth(220);
    }
    spv->addWidget(a.pgcSpec);
    if (a.spl1) {
        a.spl1->addWidget(a.PanGridItems);
        a.spl1->addWidget(a.PanSpecifications);
        a.spl1->setStretchFactor(0, 1);
    } else {
        middle->addWidget(a.PanGridItems, 1);
        middle->addWidget(a.PanSpecifications);
    }
    // Hidden until Arrange knows the document.
    a.PanSpecifications->hide();
    return a;
}

void TSaleLinesArea::Arrange(TSaleDoc *Doc, bool Ceramic, TItemsGridManager *Manager) const
{
    // Without a document the first two are false, but the ceramic page can still be asked for;
    // where Make built none, the request is ignored.
    const bool specs = Doc && Doc->UseSpecifications();
    const bool picture = Doc && Doc->DocItemImageOption() == dioSpecification;
    const bool ceramic = Ceramic && tsCeramic;
    PanSpecifications->setVisible(specs || picture || ceramic);
    if (!specs && !picture && !ceramic)
        return;
    // Puts the specifications in front whenever they apply, whatever page was open before.
    pgcSpec->setCurrentIndex(0);
    pgcSpec->setTabVisible(0, specs);
    pgcSpec->setTabVisible(1, picture);
    if (tsCeramic)
        pgcSpec->setTabVisible(2, ceramic);
    // Done last, because showing the panel changes the width left to the grid.
    if (Manager)
        Manager->FitGridCols();
}

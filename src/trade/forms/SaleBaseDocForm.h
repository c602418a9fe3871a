#pragma once

// The base of every sales document window (invoices, returns, notes and the points of
// sale): the sales module and its document, the e-invoicing commands of the customer
// actions menu, and the zakat rule that keeps a stored invoice that moves the customer's
// balance from being saved again or deleted. Also the opener that opens a stored sales
// invoice in the window of its type.

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "documents/BaseDoc.h"
#include "documents/forms/FrmDocForm.h"
#include "foundation/JsonObjects.h"
#include "foundation/Money.h"
#include "stores/forms/StoreDocForms.h"

class QAction;
class QMenu;
class QWidget;
class QResizeEvent;
class TBasicDataManager;
class TDocSalesData;
class TItemsGridManager;
class TSaleDoc;
class TSaleModule;
class TZatcaDocIntegration;

// The three point-of-sale windows, by the value of "SalesPOSTouch" (0 keyboard, 1 touch,
// 2 the second touch window).
extern const std::array<QString, 3> POS_Classes;
// The index into POS_Classes that a value of "SalesPOSTouch" gives: not a number is 0,
// below 0 is 0, above 2 is 2.
int PosClassIndex(const QString &SettingValue);

class TSale_BaseDocForm : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TSale_BaseDocForm(QWidget *AOwner = nullptr);
    ~TSale_BaseDocForm() override;

    // The module's current document and the module, as the sales kinds they are.
    TSaleDoc *SaleDoc() const;
    TSaleModule *SaleModule() const;
    // The current document's sales header; none without a document.
    TDocSalesData *Sd() const;
    TSaleDoc *MyGetDoc() const { return SaleDoc(); }
    // Free data of the window (kept for the window's life, empty at start).
    TObjectJSON &J() { return FJ; }

    // --- overridable steps ---
    // Puts the "Zatca" item with its two commands into Menu at position Index.
    virtual void DoCreateZatcaGUI(QMenu *Menu, int Index);
    // The same, only for a document type that moves the customer's balance.
    virtual void CreateZatcaGUI(QMenu *Menu, int Index);

    // The e-invoicing commands of the current document.
    void CheckComplianceClick();
    void ReportClearnceClick();
    // The "Zatca" item made by DoCreateZatcaGUI; none before.
    QMenu *ZatcaMenu() const { return FZatcaMenu; }

    // --- the customer actions of the sales windows ---
    // The customer's statement without date limits (while its hook is installed).
    void MnuOwnerTransClick();
    // The customer's balance, and the customer's tax number, in a message box.
    void MnuOwnerFundClick();
    void MnuCustVatNoClick();
    // The invoice profit dialog with the lines' cost and net.
    void MnuInvProfitClick();

    // A stored document under the zakat rule is neither saved again nor deleted.
    void DoSaveDoc() override;
    void DoDeleteDoc() override;

    // The sales module of the window's type.
    TDocModuleClass GetModuleClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

    // The window's line grid manager and header manager; none here (the windows with lines
    // answer theirs).
    virtual TItemsGridManager *WorkGridManager() const { return nullptr; }
    virtual TBasicDataManager *WorkDataManager() const { return nullptr; }

    // The document type's name, " - " and the name of the module's work store.
    QString GetFormCaption() override;
    // Lines imported from a file, shown at once.
    void DoImportChildren() override;
    // The line grid's texts are not the window's; the header manager decides for its own.
    bool CanSaveStrings(QObject *Control) const override;

    // The type's options of the current document (all off without a document).
    TDocRecOptions DocOptions() const;
    // Whether the zakat rule applies to the window's document (the module's answer).
    bool ZakatRuleApplies() const;

    // --- helpers of the sales windows ---
    // Gives the focus to the control when it can take it (shown and enabled); whether it did.
    static bool TryFocus(QWidget *Control);
    // An amount as the money edits show it (the installation's decimals).
    static QString AmountText(Money Value);

protected:
    // The document window's steps, then: the delete button hidden under the zakat rule,
    // the window's texts loaded.
    void MyCreate() override;

    void RunZatcaCommand(const std::function<bool(TZatcaDocIntegration *Z, QString &Msg)> &Command);
    // While a save waits for the tax authority (a standard invoice's clearance): the busy
    // cursor and the word in the status bar.
    void ShowAuthorityWait(bool Waiting);

    void resizeEvent(QResizeEvent *e) override;
    // A customer or salesman saved in its window meanwhile: the document reads its party's
    // terms again.
    bool event(QEvent *e) override;
    // Handler runs after a new document (of any component) and after each change of the
    // sales header; the window leaves these listeners when it goes.
    void JoinSalesDataListeners(std::function<void()> Handler);

    TObjectJSON FJ;
    QMenu *FZatcaMenu = nullptr;
    bool FListening = false;
};

// Opens a stored sales invoice (301-304, 309, 315-317, 323, 324) in the window of its type;
// a point-of-sale invoice in the point-of-sale window that "SalesPOSTouch" names. The
// request may name a store and a line ("S" and "D"); without a store the document's store
// is read; a store the user may not use refuses with the stores' message.
class TDocOpenerSales : public TDocOpenerStores
{
public:
    TDocOpenerSales() : TDocOpenerStores(QString()) {}
    QString GetFormClass() const override;
    // The window class of a sales invoice type; empty for any other type.
    static QString FormClassOfType(int DocTypeId);
};

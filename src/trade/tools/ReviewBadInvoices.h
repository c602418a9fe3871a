#pragma once

// The invoice review tool: walks the stored sales or purchase documents up to a date (the
// unposted ones, or those the branch's day end approved) and has each of them recomputed
// and saved again, to mend totals that unsuitable settings once produced. The walk can be
// stopped between documents; the window closes only after its Cancel.

#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TAbstractRecordSet;
class TDateEdit;

class TSale_FormReviewBadInvoices : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSale_FormReviewBadInvoices(QWidget *AOwner = nullptr);
    ~TSale_FormReviewBadInvoices() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QRadioButton *RadSales = nullptr, *RadPurchases = nullptr;
    TDateEdit *EdtToDate = nullptr, *EdtToDateH = nullptr;
    QCheckBox *ChkPosted = nullptr;
    QPushButton *BtnStart = nullptr, *BtnCancel = nullptr;
    QProgressBar *pbProgr1 = nullptr;
    QLabel *LblStep = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QTimer *tmr1 = nullptr;

    // The statement of the documents to review, by the window's choices and the user's
    // branch.
    QString LoadRecordsSql() const;
    void EdtToDateChange();
    void BtnStartClick() { DoJob(); }
    void BtnCancelClick() { FStop = true; }
    void tmr1Timer();
    void DoJob();
    bool Stopped() const { return FStop; }

    void reject() override;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    void CheckInvoice(qint64 Row);

    std::unique_ptr<TAbstractRecordSet> FRecords;
    bool FStop = false;
};

// Registers the window by name.
void RegisterReviewBadInvoices();

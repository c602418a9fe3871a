#pragma once

// Journal entries typed by hand are made final here in bulk: the unposted entries of one
// type (all, or those of a date range) are listed, some are selected and posted. Posting
// only sets the entries' posted flag.

#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportCore.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TDateEdit;
class TVStringGrid;
class TSimpleStringList;

namespace report {
class TGnrlBaseRepGrid;
}

class TAcc_FrmPost : public TBaseForm
{
public:
    explicit TAcc_FrmPost(QWidget *AOwner = nullptr);
    ~TAcc_FrmPost() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // Lists the unposted entries of the chosen type.
    void BtnShowClick();
    // Posts the selected entries dated up to the end of the financial year; answers how
    // many were posted.
    int BtnPostClick();
    // Tag 0 selects every row, tag 1 none.
    void SelectRows(int Tag);
    void ToggleRow(int Row);
    // Rows listed.
    int RowCount() const;
    // The statement of the list.
    QString GetSql() const;
    // The type chosen in the list (0 without one).
    int EntryTypeId() const;

    QComboBox *CmbEntryTypes = nullptr;
    TDateEdit *dpFromDate = nullptr, *dpToDate = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BtnShow = nullptr, *BtnPost = nullptr, *BtnSelectAll = nullptr, *BtnSelectNone = nullptr,
                *BtnCancel = nullptr;
    TVStringGrid *Grid1 = nullptr;

protected:
    void FormCreate() override;

private:
    std::unique_ptr<TSimpleStringList> FTypes;
    report::TRepPropsData FProps;
    std::shared_ptr<report::TGnrlBaseRepGrid> FRep;
};

void RegisterPostEntriesForm();

#pragma once

// The company (the row of admn_company) and its branches (rows of admn_branches): one
// record class with a descendant for each, their report fields, the start-up steps that
// bring older tables up to date, and the pictures of a branch (admn_branche_images).

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/JsonObjects.h"
#include "foundation/SimpleStringList.h"

class TAbstractDbEngine;
class TAbstractRecordSet;

class TCompanyBranchData : public TDbObject
{
public:
    // Made in two steps: the table description comes from the descendant.
    template <class T>
    static std::unique_ptr<T> Make(TAbstractDbEngine *Engine = nullptr)
    {
        auto r = std::make_unique<T>(Engine);
        r->Initialize();
        return r;
    }
    explicit TCompanyBranchData(TAbstractDbEngine *Engine = nullptr);
    ~TCompanyBranchData() override;
    void Initialize() { SetWorkTableData(); }

    QString ClassName() const override { return QStringLiteral("TCompanyBranchData"); }

    // Loads the record (the first one for Id 0); true when it was found.
    bool Load(int Id);
    bool AddNew();
    bool Save();
    bool Delete();
    void Clear();
    void ClearLogo();
    bool GetModified() const;
    bool Modified() const { return GetModified(); }
    void ResetModified();
    // The id the next new record gets (1 for an empty table; 0 when it cannot be read).
    int GetNewId();
    const TBiRecord &GetDefCustomer();
    const TBiRecord &DefCustomer() { return GetDefCustomer(); }
    // Text of a report field of this record; false when the id is not one of its fields.
    bool ReadRepFldData(int FieldId, TLangOption Lang, QString &Text);

    // Properties
    int Id() const { return FId; }
    QString Code() const { return FCode; }
    void SetCode(const QString &V) { SetText(FCode, V); }
    TBiNamesEdit &Names() { return FNames; }
    TBiNamesEdit &Address() { return FAddress; }
    TBiNamesEdit &Activity() { return FActivity; }
    QString Phone() const { return FPhone; }
    void SetPhone(const QString &V) { SetText(FPhone, V); }
    QString Fax() const { return FFax; }
    void SetFax(const QString &V) { SetText(FFax, V); }
    QString Web() const { return FWeb; }
    void SetWeb(const QString &V) { SetText(FWeb, V); }
    QString Email() const { return FEmail; }
    void SetEmail(const QString &V) { SetText(FEmail, V); }
    QString CRN() const { return FCRN; }
    void SetCRN(const QString &V) { SetText(FCRN, V); }
    QString TaxFile() const { return FTaxFile; }
    void SetTaxFile(const QString &V) { SetText(FTaxFile, V); }
    QString Location() const { return FLocation; }
    void SetLocation(const QString &V);
    int Sz() const { return FSz; }
    QString Ext() const { return FExt; }
    QString LogoFile() const { return FLogoFile; }
    // Loads the picture of the file as the new logo; a file that does not load leaves the
    // name empty. Either way the logo counts as changed.
    void SetLogoFile(const QString &V);
    const QImage &Logo() const { return FLogo; }
    bool LogoLoaded() const { return FLogoLoaded; }
    bool IsSystem() const { return FIsSystem; }
    QString CustomFlds() const { return FCustomFlds; }
    // Custom values by number: the entries "CF0", "CF1", ...
    QString GetCustomFlds(int Index) const;
    void SetCustomFlds(int Index, const QString &Value);
    TSimpleStringList &LstCustomFlds() { return FLstCustomFlds; }

protected:
    virtual void LoadDefCustData() {}
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs);
    virtual bool DoSave();
    virtual bool DoLoad(int Id);
    virtual bool DoAddNew();
    virtual bool DoDelete();
    virtual void SetWorkTableData() = 0;
    virtual void GetRepFieldRange(int &First, int &Last) const
    {
        First = 0;
        Last = 0;
    }
    virtual void DoReadRepFldData(int Number, TLangOption Lang, QString &Text);

    bool SaveData();
    bool SaveLogo();
    void SetText(QString &Field, const QString &Value);

    int FSz = 0;
    QString FCode, FCRN, FPhone, FFax, FLogoFile, FExt, FWeb, FTaxFile, FLocation, FEmail;
    TBiNamesEdit FAddress, FActivity, FNames;
    int FId = 0;
    bool FIsSystem = false;
    QString FCustomFlds;
    TSimpleStringList FLstCustomFlds;
    QImage FLogo;
    bool FLogoLoaded = false;
    bool FModified = false;
    bool FLogoModified = false;
    QString FTable, FFields, FFlags, FCond, FAllFlds, FLogoFlds;
    quint32 FDefCustomerId = 0;
    TBiRecord FDefCust;
    std::unique_ptr<TAddress> FJsonAddress;
};

class TCompany : public TCompanyBranchData
{
public:
    using TCompanyBranchData::TCompanyBranchData;
    QString ClassName() const override { return QStringLiteral("TCompany"); }
    // Brings an older admn_company up to date (start-up step).
    static void UpgradeCompany(TAbstractDbEngine *Engine);

protected:
    void SetWorkTableData() override;
    void GetRepFieldRange(int &First, int &Last) const override
    {
        First = 1601;
        Last = 1632;
    }
};

class TBranchDataEdit : public TCompanyBranchData
{
public:
    using TCompanyBranchData::TCompanyBranchData;
    QString ClassName() const override { return QStringLiteral("TBranchDataEdit"); }
    int SalRegionId() const { return FSalRegionId; }
    quint32 DefCustomerId() const { return FDefCustomerId; }
    // Brings an older admn_branches up to date (start-up step).
    static void UpgradeBranch(TAbstractDbEngine *Engine);

protected:
    void SetWorkTableData() override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    bool DoLoad(int Id) override;
    void LoadDefCustData() override;
    void GetRepFieldRange(int &First, int &Last) const override
    {
        First = 1701;
        Last = 1732;
    }

private:
    int FSalRegionId = 0;
};

// ---------------------------------------------------------------------------------
// Pictures of a branch

class TCompanyBranchImgData
{
public:
    TCompanyBranchImgData(TAbstractDbEngine *Engine, int BranchId, quint32 Code);

    int Id() const { return FId; }
    quint32 Code() const { return FCode; }
    QString CodeStr() const { return QString::number(FCode); }
    int Sz() const { return FSz; }
    QString Ext() const { return FExt; }
    QString ImgFile() const { return FImgFile; }
    void SetImgFile(const QString &File);
    bool Modified() const { return FModified; }
    // The picture, read from the database on first use.
    const QImage &Bitmap();
    bool IsReady() const { return FImgLoaded; }
    bool DoLoadBitmap();
    bool Save();
    bool DoSave();
    void Clear();

private:
    friend class TCompanyBranchImges;
    TAbstractDbEngine *FEngine;
    int FId = 0;
    int FSz = 0;
    QString FExt;
    quint32 FCode = 0;
    int FBranchId = 0;
    QImage FBitmap;
    QString FImgFile;
    bool FModified = false;
    bool FImgLoaded = false;
};

class TCompanyBranchImges
{
public:
    explicit TCompanyBranchImges(TAbstractDbEngine *Engine = nullptr);
    ~TCompanyBranchImges();

    // The pictures of a branch (without their data); their count.
    int Load(int BranchId);
    void LoadList(TSimpleStringList &Strings, int BranchId);
    // Lines of the image codes; each line's data is the image's index in this list.
    void FillList(TSimpleStringList &Strings);
    // A stored new image with the next code; nullptr when it could not be stored.
    TCompanyBranchImgData *AddNewItem();
    void DeleteItem(int Index);
    int Count() const { return int(FItems.size()); }
    TCompanyBranchImgData *Items(int Index) const;
    int Branch() const { return FBranch; }

    // The picture of an image code (codes above 1,000,000 only).
    static bool GetBitmapByCode(quint32 Code, QImage &Bitmap, TAbstractDbEngine *Engine = nullptr);
    // The code of the first image of a branch.
    static quint32 FirstCode(int BranchId);
    // Creates admn_branche_images when it is missing (start-up step).
    static void UpgradeData(TAbstractDbEngine *Engine);

private:
    TAbstractDbEngine *FEngine;
    int FBranch = 999999;
    std::vector<std::unique_ptr<TCompanyBranchImgData>> FItems;
};

#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "documents/DocConsts.h"

class QComboBox;
class QImage;
class QWidget;
class TBaseDoc;
class TBaseModule;
class TBiRecordList;
class TCustomDateEdit;
class TDocComponent;
class TMyEdit;
class TMyFloatEdit;
class TMyIntEdit;
class TBaseDocDetAdaptor;
class TBaseDocDetReader;
class TBaseDocColEditor;
class TBaseDocColEditors;

// Hooks a reader's display control (its events) while the helper lives.
class TBaseReaderHelper
{
public:
    TBaseReaderHelper(TBaseDocDetReader *Reader, QWidget *Control);
    virtual ~TBaseReaderHelper() = default;
    TBaseReaderHelper(const TBaseReaderHelper &) = delete;
    TBaseReaderHelper &operator=(const TBaseReaderHelper &) = delete;
    // Second construction step: hooks the control's events.
    void Initialize();
    // Unhooks the control's events; run by the reader before the helper goes.
    void Finalize();

    virtual void SetControlEvents() = 0;
    virtual void RemoveControlEvents() = 0;
    bool Active() const { return FActive; }
    QWidget *Control() const { return FControl; }
    void ForgetControl() { FControl = nullptr; }

protected:
    bool FActive = false;
    TBaseDocDetReader *FDocDetReader;
    QPointer<QWidget> FControl;
};
using TReaderHelperClass = std::function<std::unique_ptr<TBaseReaderHelper>(TBaseDocDetReader *, QWidget *)>;

// Gives a document's lines as table text, table data or a picture, for display and printing.
// It forgets its document when the document is freed, so it may outlive it.
class TBaseDocDetReader
{
public:
    explicit TBaseDocDetReader(TBaseDoc *Doc);
    virtual ~TBaseDocDetReader();
    TBaseDocDetReader(const TBaseDocDetReader &) = delete;
    TBaseDocDetReader &operator=(const TBaseDocDetReader &) = delete;

    TBaseDoc *Doc() const { return FDoc; }
    TBaseDocDetAdaptor *Adaptor() const { return FAdaptor; }
    void SetAdaptor(TBaseDocDetAdaptor *Value) { FAdaptor = Value; }
    QWidget *Control() const { return FControl; }
    TBaseReaderHelper *ReaderHelper() const { return FReaderHelper.get(); }
    QString TableText();
    QVariant TableData();
    QImage TableBitmap();

    virtual void GetTableText(QString &Text) { Text.clear(); }
    virtual void GetTableData(QVariant &Data) { Data = QVariant(); }
    virtual QImage GetTableBitmap();
    // One cell of the lines: field index Field of line Row (from 0). Empty here; readers of
    // an area's lines answer per field.
    virtual void GetTableText(int Field, int Row, QString &Text);
    virtual void GetTableData(int Field, int Row, QVariant &Data);
    virtual QImage GetTableBitmap(int Field, int Row);
    // Keeps the control; with a helper class, a new helper replaces the old one.
    virtual void SetWorkControl(QWidget *Control, const TReaderHelperClass &HelperClass);
    // Field codes 2100 to 2199 of printouts stand for line columns 0 to 99.
    virtual int MapDbFieldToLocalCode(int Code);

    void UseHelper(const TReaderHelperClass &HelperClass);
    void RemoveWorkControl();

protected:
    void DropHelper();

    TBaseDoc *FDoc;
    TBaseDocDetAdaptor *FAdaptor = nullptr;
    QPointer<QWidget> FControl;
    std::unique_ptr<TBaseReaderHelper> FReaderHelper;
    TBaseModule *FListenModule = nullptr;
};
using TDocDetReaderClass = std::function<std::unique_ptr<TBaseDocDetReader>(TBaseDoc *)>;

// One editable column of the line grid with its own edit control.
class TBaseDocColEditor
{
public:
    TBaseDocColEditor(TBaseDocColEditors *Owner, int DbIndex, int Col);
    virtual ~TBaseDocColEditor();
    TBaseDocColEditor(const TBaseDocColEditor &) = delete;
    TBaseDocColEditor &operator=(const TBaseDocColEditor &) = delete;
    // Second construction step: the edit control (placed in the owner's parent) and the
    // editor's further data.
    void Initialize();

    int Col() const { return FCol; }
    int DbIndex() const { return FDbIndex; }
    bool Modified() { return GetModified(); }
    TBaseDocColEditors *Owner() const { return FOwner; }
    QVariant Value()
    {
        QVariant v;
        GetValue(v);
        return v;
    }
    QWidget *EditComp() const { return FEditComp; }
    bool IsValidValue() { return ValidateValue(); }
    std::function<void(TBaseDocColEditor *Editor, bool &Flag)> OnEditDocCol;

    virtual bool GetModified() { return false; }
    virtual void GetValue(QVariant &Value) = 0;
    virtual void SetValue(const QVariant &Value) = 0;
    virtual QWidget *CreateWorkControl(QWidget *Parent) = 0;
    virtual void CreateMoreData() {}
    virtual bool CanEdit() { return true; }
    virtual bool CanUseDialog() { return false; }
    virtual bool ValidateValue() { return true; }
    virtual bool ShowEditDialog() { return false; }
    virtual void PutDataToWorkObject() = 0;
    virtual void GetDataFromWorkObject() = 0;
    bool CanEditCol(bool &UseDialog);

protected:
    TBaseDocColEditors *FOwner;
    int FCol;
    int FDbIndex;
    QPointer<QWidget> FEditComp;
};
using TDocColEditorClass =
    std::function<std::unique_ptr<TBaseDocColEditor>(TBaseDocColEditors *Owner, int DbIndex, int Col)>;

// The editors of the editable grid columns, one per column.
class TBaseDocColEditors
{
public:
    explicit TBaseDocColEditors(TBaseDoc *Doc);
    virtual ~TBaseDocColEditors();
    TBaseDocColEditors(const TBaseDocColEditors &) = delete;
    TBaseDocColEditors &operator=(const TBaseDocColEditors &) = delete;

    TBaseDoc *Doc() const { return FDoc; }
    TDocComponent *DocComponent() const { return FDocComp; }
    void SetDocComponent(TDocComponent *Value) { FDocComp = Value; }
    bool Editable() { return GetEditable(); }
    void SetEditable(bool Value) { FEditable = Value; }
    int CurrentRow() const { return FCurrentRow; }
    void SetCurrentRow(int Value) { DoSetCurrentRow(Value); }
    int Count() const { return int(FItems.size()); }
    TBaseDocColEditor *Items(int i) const { return FItems.at(size_t(i)).get(); }
    TBaseDocColEditor *GetItemByCol(int Col) const;
    TBaseDocColEditor *GetIemByDbIndex(int DbIndex) const;
    TBaseDocColEditor *GetItemByEditor(const QWidget *Editor) const;
    int GetIndexOfCol(int Col) const;
    QWidget *ParentComp() const { return FParentComp; }
    QWidget *HostComp() const { return FHostComp; }
    TBaseDocDetAdaptor *Adaptor() const { return FAdaptor; }
    void SetAdaptor(TBaseDocDetAdaptor *Value) { FAdaptor = Value; }
    std::function<void(int DbIndex, TDocColEditorClass &EditorClass)> OnGetEditorClass;

    void SetEditorHost(QWidget *Host, const std::vector<int> &Fields, const std::vector<int> &Columns);
    void CreateWorkFields();
    // Raises std::runtime_error "AddColEditor Error:<col>, <field>" when the field has no
    // editor class.
    TBaseDocColEditor *AddColEditor(int Col, int DbIndex);
    bool DoEditByFieldIndex(int DbIndex);
    bool GetEditable();

    virtual void EditorAdded(TBaseDocColEditor *Editor) { Q_UNUSED(Editor); }
    virtual void DoSetCurrentRow(int Value) { FCurrentRow = Value; }
    virtual void DoSetEditorHost(QWidget *Host) { Q_UNUSED(Host); }
    virtual TDocColEditorClass GetEditorClass(int DbIndex) = 0;
    virtual void SetWorkControlColEditor(int Col, TBaseDocColEditor *Editor) = 0;
    virtual bool DoEditByCol(int Col)
    {
        Q_UNUSED(Col);
        return false;
    }

protected:
    bool FEditable = true;
    TBaseDoc *FDoc;
    int FCurrentRow = 0;
    QPointer<QWidget> FParentComp;
    QPointer<QWidget> FHostComp;
    TBaseDocDetAdaptor *FAdaptor = nullptr;
    std::vector<int> FFields;
    std::vector<int> FFieldsCols;
    TDocComponent *FDocComp = nullptr;
    std::vector<std::unique_ptr<TBaseDocColEditor>> FItems;
};
using TDocColEditorsClass = std::function<std::unique_ptr<TBaseDocColEditors>(TBaseDoc *)>;

// Binds one document to the control that shows its lines: owns the detail reader and, for
// editable grids, the column editors.
class TBaseDocDetAdaptor
{
public:
    // Without an editors class the adaptor has no editors; without a reader class it uses
    // the base reader.
    static std::unique_ptr<TBaseDocDetAdaptor> Make(TBaseDoc *Doc, const TDocColEditorsClass &EditorsClass,
                                                    const TDocDetReaderClass &ReaderClass = {});
    static std::unique_ptr<TBaseDocDetAdaptor> Make(TBaseModule *Module, const TDocColEditorsClass &EditorsClass,
                                                    const TDocDetReaderClass &ReaderClass = {});
    explicit TBaseDocDetAdaptor(TBaseDoc *Doc);
    virtual ~TBaseDocDetAdaptor();
    TBaseDocDetAdaptor(const TBaseDocDetAdaptor &) = delete;
    TBaseDocDetAdaptor &operator=(const TBaseDocDetAdaptor &) = delete;
    void Initialize(const TDocColEditorsClass &EditorsClass, const TDocDetReaderClass &ReaderClass);

    TBaseDoc *Doc() const { return FDoc; }
    TBaseDocDetReader *Reader() const { return FDetReader.get(); }
    TBaseDocColEditors *Editor() const { return FEditor.get(); }
    QWidget *WorkComp() const { return FWorkComp; }
    bool UseEditors() const { return FUseEditors; }

    virtual TDocDetReaderClass GetReaderClass();
    virtual TDocColEditorsClass GetEditorsClass() { return {}; }
    virtual void SetWorkControl(QWidget *Control);
    void RemoveWorkControl();
    void SetFields(const std::vector<int> &Columns, const std::vector<int> &Fields);

protected:
    TBaseDoc *FDoc;
    bool FUseEditors = false;
    std::unique_ptr<TBaseDocDetReader> FDetReader;
    std::unique_ptr<TBaseDocColEditors> FEditor;
    QPointer<QWidget> FWorkComp;
};

// ---------------------------------------------------------------- plain column editors

class TDocGridTextEditor : public TBaseDocColEditor
{
public:
    using TBaseDocColEditor::TBaseDocColEditor;
    bool GetModified() override;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override;
    QWidget *CreateWorkControl(QWidget *Parent) override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override {}

protected:
    TMyEdit *FEdit = nullptr;
    QString FOldValue;
};

class TDocGridBaseIntegerEditor : public TBaseDocColEditor
{
public:
    using TBaseDocColEditor::TBaseDocColEditor;
    bool GetModified() override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override {}

protected:
    int FOldValue = 0;
};

class TDocGridIntegerEditor : public TDocGridBaseIntegerEditor
{
public:
    using TDocGridBaseIntegerEditor::TDocGridBaseIntegerEditor;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override;
    QWidget *CreateWorkControl(QWidget *Parent) override;

protected:
    TMyIntEdit *FEdit = nullptr;
};

// The value is a day number.
class TDocGridMyDateEditor : public TDocGridBaseIntegerEditor
{
public:
    using TDocGridBaseIntegerEditor::TDocGridBaseIntegerEditor;
    // A date typed that is none is refused in words; the editor stays on the cell.
    bool ValidateValue() override;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override;
    QWidget *CreateWorkControl(QWidget *Parent) override;

protected:
    TCustomDateEdit *FEdit = nullptr;
};

// Compares in units of 1/10,000, the precision of document amounts.
class TDocGridFloatEditor : public TBaseDocColEditor
{
public:
    using TBaseDocColEditor::TBaseDocColEditor;
    bool GetModified() override;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override;
    QWidget *CreateWorkControl(QWidget *Parent) override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override {}

protected:
    TMyFloatEdit *FEdit = nullptr;
    qint64 FOldValue = 0; // scaled by 10,000
};

class TDocGridComboBoxEditor : public TBaseDocColEditor
{
public:
    using TBaseDocColEditor::TBaseDocColEditor;
    bool GetModified() override;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override;
    QWidget *CreateWorkControl(QWidget *Parent) override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override {}
    virtual void DefaultLoadCombo() {}

protected:
    QComboBox *FEdit = nullptr;
    int FOldValue = 0;
};

// A combo of bilingual names: the value is the id of the selected record; the items are
// filled again from the source list in the document's language while the user types.
class TDocGridComboBoxEditorBiNames : public TBaseDocColEditor
{
public:
    using TBaseDocColEditor::TBaseDocColEditor;
    ~TDocGridComboBoxEditorBiNames() override;
    bool GetModified() override;
    void GetValue(QVariant &Value) override;
    void SetValue(const QVariant &Value) override { FOldValue = Value; }
    QWidget *CreateWorkControl(QWidget *Parent) override;
    void CreateMoreData() override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override {}
    TBiRecordList *SrcList() const { return FSrcList.get(); }
    // The key handler of the combo: refreshes the items and keeps the caret.
    void OnComboKeyPress();

    virtual void RefreshSrcList() = 0;
    virtual std::unique_ptr<TBiRecordList> CreateSrchList() = 0;
    virtual QComboBox *CreateComboBox(QWidget *Parent) = 0;

protected:
    QComboBox *FEdit = nullptr;
    QVariant FOldValue;
    std::unique_ptr<TBiRecordList> FSrcList;
};

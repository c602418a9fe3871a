#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/db/AbstractDbEngine.h"
#include "foundation/BiRecords.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"

class QMdiArea;
class QWidget;
class TAbstractQuery;
class TAbstractTable;
class TResEngine;
class TMemoryRecordSet;

// The thin layer through which windows and modules reach the working database and the
// named-SQL library: queries, tables and record sets on the working database, statements
// in another database, string lists from a statement, scripts with the language character
// filled in, new ids and codes, the optional local command log, and messages to all open
// windows.
class TAppBaseEngine
{
public:
    explicit TAppBaseEngine(TAbstractDbEngine *Engine = nullptr);
    virtual ~TAppBaseEngine();

    TAppBaseEngine(const TAppBaseEngine &) = delete;
    TAppBaseEngine &operator=(const TAppBaseEngine &) = delete;

    // --- database ---
    virtual void SetDbEngine(TAbstractDbEngine *Value);
    TAbstractDbEngine *DbEngine() const { return FDbEngine; }
    QString WorkDb() const { return FWorkDb; }
    void SetWorkDb(const QString &DbName);

    bool OpenQuery(TAbstractQuery *Query, const QString &rSql, const QString &Fltr = QString(),
                   const QString &srt = QString(), const QString &db = QString());
    bool OpenTable(TAbstractTable *Table, const QString &TblName, const QString &Flds, const QString &Flags,
                   const QString &Fltr = QString(), const QString &srt = QString(), const QString &db = QString());
    std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &Sql, const QString &db = QString());
    std::unique_ptr<TMemoryRecordSet> CreateMemRecordSet(const QString &Sql, const QString &db = QString());
    int ExecuteSimpleQuery(const QString &Sql, const QString &db = QString());
    int ExecuteQuery(const QString &Sql, const QString &db = QString());
    // Several ";"-separated statements (a named script), run one by one.
    int ExecuteScript(const QString &Sql, const QString &db = QString());
    QString EvaluateSql(const QString &Sql);

    // Lines: text = column 1, data = column 0 (0 when negative). 0 when the statement fails.
    int LoadStringList(TSimpleStringList &List, const QString &Sql, const QString &Db = QString());
    // The same with the 64-bit id of column 0 as each line's data (GetData64).
    int LoadStringList64(TSimpleStringList &List, const QString &Sql, const QString &Db = QString());
    // Sort 0 (or 1 without a code field): by name, 1: by code, 2: by id, other: none.
    int LoadStringList(TSimpleStringList &List, const QString &Table, const QString &FldId, const QString &FldCode,
                       const QString &FldName, const QString &Cond = QString(), int Sort = 0);
    static void DoEvents();

    bool ShowListCode() const { return FShowListCode; }
    void SetShowListCode(bool v) { FShowListCode = v; }

    // --- named-SQL library ---
    QString QueryDll() const { return FQueryDll; }
    // Opens the library; raises "File %S not found" when it cannot be opened.
    void SetQueryDll(const QString &Value);
    TResEngine *ResEngine() const { return FResEngine.get(); }
    bool FindResource(const QString &ResId, const QString &ResType) const;
    QString LoadSql(const QString &SqlCode) const;
    QString GetSql(const QString &SqlCode) const;
    QString GetRawSql(const QString &SqlCode) const;
    QString LoadText(const QString &Code) const;
    QByteArray LoadResource(const QString &ResId, const QString &ResType) const;
    void LoadResourceBmp(QImage &Bitmap, const QString &ResId) const;
    void LoadResourceImageList(QList<QImage> &ImageList, const QString &ResId) const;
    QImage GetResourceJpg(const QString &ResId) const;

    // --- ids and codes ---
    // Ten-digit ids: "1", the branch in three digits, a six-digit serial. The serial is
    // taken through a shared counter row, so two workstations never get the same id.
    // 0 when the branch does not fit, the serial would overflow its width, or the
    // statement fails.
    virtual qint64 NewAutoInc(int BranchId, const QString &TableName, const QString &IdField);
    // Nineteen-digit ids: "1", the branch in three digits, a fifteen-digit serial.
    virtual qint64 NewAutoInc64(int BranchId, const QString &TableName, const QString &IdField);

    // --- messages ---
    // The open windows of the program: top-level windows and MDI children.
    static QList<QWidget *> AppWindows();
    // Posts Msg to every open window and then to the application object.
    static void SendAppMsg(int Msg, qint64 WParam, qint64 LParam);

    // --- local command log ---
    virtual void LogSqlCommand(int Command, const QString &SqlStr);
    virtual void LogCommit();
    virtual void LogRollBack();

    // The language character of the working language.
    static QString LangCharNow();

    std::function<void(QObject *, int)> OnCopyDbTable;

protected:
    bool FShowListCode = false;
    QString FWorkDb;
    QString FQueryDll;
    TAbstractDbEngine *FDbEngine = nullptr;
    bool InTransaction = false;
    std::unique_ptr<TResEngine> FResEngine;
    // The escaping hooks bound to FDbEngine while this engine has one; they go back to what
    // they were when it is unbound or this engine ends.
    ScopedHook<std::function<QString(const QString &)>> FEscapeStringHook;
    ScopedHook<std::function<QString(const QByteArray &)>> FEscapeBlobHook;

    // Runs Fn with the engine switched to db when db is another database, switching back
    // afterwards (also when Fn throws).
    // Lines of column 1 with column 0 as data, 64 bits wide or cut to an integer.
    int LoadLines(TSimpleStringList &List, const QString &Sql, const QString &Db, bool Wide);

    template <typename F>
    auto InDatabase(const QString &db, F Fn) -> decltype(Fn());
};

// The application engine of the program: adds list, sort, date-condition and report
// statement helpers.
class TAppEngine : public TAppBaseEngine
{
public:
    using TAppBaseEngine::TAppBaseEngine;

    bool OpenTable_Flags(TAbstractTable *Table);
    int LoadList_UsedFlags(TSimpleStringList &List, int Fd, int Td);
    static QString GetItemSort(const QString &TableName);
    static QString GetCustSort(const QString &TableName);
    static QString MakeDocDateCond(int Fd, int Td, const QString &TableName, bool ConvDate);
    QString GetRepUserDocsSql(int UserId, int Fd, int Td);
    QString GetRepDocsOutOfDateSql(int Fd);
    QString GetRepDocsFlagTransSql(int FlagId, int Fd, int Td, int InvType, int BranchId);
};

// The first engine ever made, and the program's engine.
extern TAppBaseEngine *AppBaseEngine;
extern TAppEngine *AppEngine;
// The program's engine where one is made, otherwise the first engine ever made.
inline TAppBaseEngine *CurrentAppEngine()
{
    return AppEngine ? static_cast<TAppBaseEngine *>(AppEngine) : AppBaseEngine;
}
// Creates a company database by its full name with the progress window; installed by the
// administration engine.
extern std::function<bool(const QString &FullName)> FAppCreateDb;

// New codes of "1", the branch in two digits and CodeLen digits (branch 0, every branch,
// included); 0 for a negative branch, a serial that would overflow CodeLen digits, or a
// failure. Race-free like NewAutoInc.
qint64 MakeNewId(const QString &Table, const QString &IdFld, int BranchId, int CodeLen);
qint64 GetNewId(const QString &Table, const QString &IdFld, int BranchId);

// The MDI area a top-level window holds (its central widget, a child of its own, or the
// client window of the main windows); null without one.
QMdiArea *MdiAreaOf(QWidget *Window);

// True for names made of letters, digits and "_" only (table and column names that are
// put into SQL unquoted).
bool IsSafeSqlName(const QString &Name);

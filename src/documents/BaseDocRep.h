#pragma once

#include <QString>

class TBaseDoc;
class TBaseModule;
class TBaseDocDetReader;

// The printing object of a module. Printing documents with their stored layouts comes with
// the report component; until then every print action answers false, so no document is
// marked printed by a job that did not run.
class TBaseDocRep
{
public:
    explicit TBaseDocRep(TBaseDoc *Doc);
    virtual ~TBaseDocRep() = default;
    TBaseDocRep(const TBaseDocRep &) = delete;
    TBaseDocRep &operator=(const TBaseDocRep &) = delete;

    TBaseDoc *Doc() const { return FDoc; }
    // The module forgets the document here before freeing it.
    void SetDoc(TBaseDoc *Doc) { FDoc = Doc; }
    TBaseModule *Module() const { return FModule; }
    void SetDocDetReader(TBaseDocDetReader *Reader) { FDocDetReader = Reader; }
    TBaseDocDetReader *DocDetReader() const { return FDocDetReader; }
    quint32 CurrentRepId() const { return FRepId; }

    virtual bool PrintReportDefault() { return false; }
    virtual bool Print() { return false; }
    virtual bool SilentPrintReport(quint32 RepId, const QString &PrinterName)
    {
        Q_UNUSED(RepId);
        Q_UNUSED(PrinterName);
        return false;
    }
    virtual bool PrintToPrinter2() { return false; }

protected:
    quint32 FRepId = 0;
    TBaseDoc *FDoc = nullptr;
    TBaseModule *FModule = nullptr;
    TBaseDocDetReader *FDocDetReader = nullptr;
};

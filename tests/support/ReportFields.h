#pragma once

// The report engine's own field classes for a case that prints through the program's
// layouts: the registrar holds only those while the case uses them, and what it held before
// is put back afterwards (on Restore, or when the case ends), so that the next case finds it
// as it was.

#include <QList>

#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportModel.h"

namespace testreport {

class TEngineFields
{
public:
    TEngineFields() = default;
    ~TEngineFields() { Restore(); }
    TEngineFields(const TEngineFields &) = delete;
    TEngineFields &operator=(const TEngineFields &) = delete;

    // Once per case: a second call keeps what was held before the first.
    void Use()
    {
        if (FUsed)
            return;
        FSaved = report::FieldTypeRegistrar().Classes();
        report::FieldTypeRegistrar().Clear();
        registerReportEngine();
        FUsed = true;
    }
    void Restore()
    {
        if (!FUsed)
            return;
        report::FieldTypeRegistrar().Clear();
        report::FieldTypeRegistrar().RegisterClasses(FSaved);
        FUsed = false;
    }
    bool Used() const { return FUsed; }

private:
    decltype(report::FieldTypeRegistrar().Classes()) FSaved;
    bool FUsed = false;
};

} // namespace testreport

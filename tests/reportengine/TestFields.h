#pragma once

// A trivial text field and a renderer that records what it is asked to draw, so that the
// report model can be tested without the real field classes or a device.

#include "reportengine/Renderer.h"
#include "reportengine/ReportBase.h"

#include <QStringList>

namespace report::test {

class TextField : public TVR_Field {
public:
    using TVR_Field::TVR_Field;
    QString Text;
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override
    {
        TVR_Field::GetPropNamesAndValues(list, storage);
        list.append({"Text", Text});
    }
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override
    {
        TVR_Field::SetPropNamesAndValues(list, storage);
        Text = PropValue(list, "Text");
    }
};

inline const TVR_FieldClass *textFieldClass()
{
    static const TVR_FieldClass cls{vrftText, false, QStringLiteral("TestTextField"),
                                    [](const TVR_FieldClass *c, TVR_Section *parent) {
                                        return std::make_shared<TextField>(c, parent);
                                    }};
    return &cls;
}

inline void registerTestFields() { FieldTypeRegistrar().RegisterClass(textFieldClass()); }

struct Drawn {
    TVR_Field *field;
    TVR_Rect rect;
    int page;
    int row;
};

class RecordingRenderer : public TVR_Renderer {
public:
    QList<Drawn> drawn;
    QList<int> rows;
    int pagesStarted = 0;
    int docs = 0;
    int currentRow = -1;
    void BeginDoc() override
    {
        ++docs;
        TVR_Renderer::BeginDoc();
    }
    void StartPage() override { ++pagesStarted; }
    void StartRow(int row) override
    {
        currentRow = row;
        rows.append(row);
    }
    void EndRow() override { currentRow = -1; }
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override
    {
        drawn.append({field, rect, PageNo(), currentRow});
        return rect.Bottom - rect.Top;
    }
};

} // namespace report::test

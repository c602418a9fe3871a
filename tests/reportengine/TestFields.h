#pragma once

// A trivial text field and a renderer that records what it is asked to draw, so that the
// report model can be tested without the real field classes or a device.

#include "reportengine/Renderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportBase.h"

#include <QStringList>

namespace report::test {

class TextField : public TVR_Field {
public:
    using TVR_Field::TVR_Field;
    QString Text;
    // Further class properties, kept as given (designs built in code set them by name).
    TVR_PropList More;
    QString Prop(const QString &name) const { return PropValue(More, name); }
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override
    {
        TVR_Field::GetPropNamesAndValues(list, storage);
        list.append({"Text", Text});
        list.append(More);
    }
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override
    {
        TVR_Field::SetPropNamesAndValues(list, storage);
        Text = PropValue(list, "Text");
        static const QStringList own = {"Bounds", "FieldTypeName", "FieldType", "FieldCode", "Tag", "HorizAlign",
                                        "VertAlign", "Text"};
        More.clear();
        for (const auto &p : list)
            if (!own.contains(p.first))
                More.append(p);
    }
    // The designed text, or what the report answers for the field's code (per row for a
    // data field).
    QString GetFormatedText() override
    {
        QString text = Text;
        TVReportBase *report = ParentSec() ? ParentSec()->Report() : nullptr;
        if (report)
            report->ReportReadTextField(GetIsDbField() ? ParentSec()->GetCurrentRow() : -1, GetFieldCode(), text);
        return text;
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

// Data texts (7), lines (0), rectangles (1), pictures (3) and page-of-total fields (13) of
// designs built in code, all kept as property lists.
inline const TVR_FieldClass *testFieldClass(int type)
{
    static QList<TVR_FieldClass *> classes;
    for (const TVR_FieldClass *c : std::as_const(classes))
        if (c->fieldType == type)
            return c;
    auto *cls = new TVR_FieldClass{type, type == vrftDbText, QStringLiteral("TestField%1").arg(type),
                                   [](const TVR_FieldClass *c, TVR_Section *parent) {
                                       return std::make_shared<TextField>(c, parent);
                                   }};
    classes.append(cls);
    return cls;
}

inline void registerTestFields()
{
    FieldTypeRegistrar().RegisterClass(textFieldClass());
    for (int type : {vrftDbText, vrftLine, vrftRect, vrftBitmap, vrftPageOfTotal, vrftRowNo})
        FieldTypeRegistrar().RegisterClass(testFieldClass(type));
}

// The engine's own field classes registered as the program registers them, in place of
// whatever the process's registrar held, which is put back afterwards.
class ScopedBuiltinFields {
public:
    ScopedBuiltinFields() : saved(FieldTypeRegistrar().Classes())
    {
        FieldTypeRegistrar().Clear();
        registerReportEngine();
    }
    ~ScopedBuiltinFields()
    {
        FieldTypeRegistrar().Clear();
        FieldTypeRegistrar().RegisterClasses(saved);
    }
    ScopedBuiltinFields(const ScopedBuiltinFields &) = delete;
    ScopedBuiltinFields &operator=(const ScopedBuiltinFields &) = delete;

private:
    QList<const TVR_FieldClass *> saved;
};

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

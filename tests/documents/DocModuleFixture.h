/*
 * Extends the database fixture by a lines table and one document type, then opens a module on it.
 * A test adds lines with AddLines and reads them back with Line, which counts from 0 while the
 * quantities start at 1: Line(0) has quantity 1.
 */
#pragma once

// A test database with a test document type (901) and a ready module holding a new
// document of it.

#include "DocTestDb.h"
#include "TestDocs.h"

namespace doctest {

class DocModuleTest : public DocDbTest
{
protected:
    QStringList RecipeSql() const override
    {
        return DocDbTest::RecipeSql()
               << QString::fromLatin1(LinesTableSql)
               << QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                 "MainType, DocCounter) VALUES (901, '901', 'مستند تجربة', 'Test document', 9, 0)");
    }
    void SetUp() override
    {
        DocDbTest::SetUp();
        // A failed ASSERT in the base leaves just that function, so the check keeps the module
        // from being built on a half-made database.
        if (HasFatalFailure())
            return;
        Module = MakeTestModule(Engine.get(), 901);
        ASSERT_TRUE(Doc()->TypeData()->IsReady());
        ASSERT_TRUE(Doc()->New());
    }
    void TearDown() override
    {
        // The module works on Engine and has to go before the base class tears the database down.
        Module.reset();
        DocDbTest::TearDown();
    }

    TTestDoc *Doc() const { return Module->TestDoc(); }
    int Count(const QString &Table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Table)).toInt(); }
    void AddLines(int N)
    {
        for (int i = 1; i <= N; ++i) {
            auto *line = static_cast<TTestLine *>(Doc()->Lines->AddItem(quint32(100 + i)));
            ASSERT_NE(line, nullptr);
            line->SetQty(i);
        }
    }
    TTestLine *Line(int i) const { return static_cast<TTestLine *>(Doc()->Lines->Items(i)); }

    std::unique_ptr<TTestModule> Module;
};

} // namespace doctest

#include <gtest/gtest.h>

#include "foundation/SqlTemplates.h"

TEST(SFormat, NamesAreWholeWordsInValueOrder)
{
    EXPECT_EQ(SFormat("SELECT * FROM $Table WHERE $table_id=$Id", "$Table,$Id", {"items", 5}),
              "SELECT * FROM items WHERE $table_id=5");
    EXPECT_EQ(SFormat("select $t, $ID from $T", "$T, $Id", {" docs ", 5}), "select docs, 5 from docs");
    EXPECT_EQ(SFormat("$a $b", "$a,$b", {true, false}), "1 0");
    EXPECT_EQ(SFormat("x=$X$ y=$Y$", "$X$,$Y$", {1.5, Money::fromRaw(125000)}), "x=1.5 y=12.5");
    EXPECT_EQ(SFormat("$v", "$v", {QVariant()}), "");
}

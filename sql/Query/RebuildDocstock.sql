-- Stock and moving-average cost of the items and stores of one document, inside its save;
-- leaves tmp_avg_summary (RemainQty per item and store) on the connection, and answers how
-- many of them are below zero when the document may not take stock below zero.
CALL RebuildDocstock($DocId, $AllowNegativeStock, $NewRowsOnly);

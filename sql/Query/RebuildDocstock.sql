-- Stock and moving-average cost of the items and stores of one document, inside its save;
-- leaves tmp_avg_summary (RemainQty per item and store) on the connection.
CALL RebuildDocstock($DocId, $AllowNegativeStock, $NewRowsOnly);

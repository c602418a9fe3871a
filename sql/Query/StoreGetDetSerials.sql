-- The pieces line $DetId moved: SerialId, SerialText, InDetId, OutDetId.
CALL StoreGetDetSerials($DetId)

-- Takes back the pieces and movements of in line $DetId; answers 0 when done.
CALL StoreDelInSerials($DetId)

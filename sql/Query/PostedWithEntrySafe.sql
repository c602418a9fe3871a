-- The receiving half of a transfer is posted with its paying half, whose entry carries both
-- sides: it is never listed for posting on its own.
UPDATE docs AS r
  INNER JOIN docs_safes AS s ON (s.DocId = r.DocId) AND (s.IsSlave = 1)
SET r.Posted = 1
WHERE (r.OtherDocId IN (SELECT DocId FROM $ATable)) AND (r.Posted <> 1) AND (r.Deleted = 0)

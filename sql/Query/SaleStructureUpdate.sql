-- Makes the structure type $TypeId the one in use (every other type inactive); nothing
-- changes when there is no such type.
UPDATE sale_structure_types SET IsActive=IF(Id=$TypeId, 1, 0)
WHERE EXISTS (SELECT 1 FROM (SELECT Id FROM sale_structure_types WHERE Id=$TypeId) AS t);

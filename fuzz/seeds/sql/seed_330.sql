# hash comment
SELECT 1
COPY (SELECT a, sum(b) FROM t GROUP BY a) TO 'out.parquet' WITH (FORMAT parquet, PARTITION_BY (a), COMPRESSION zstd);
COPY t (a, b) FROM 'in.csv' WITH CSV HEADER DELIMITER ';';
COPY t TO STDOUT

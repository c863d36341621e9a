COPY INTO raw.orders FROM @raw_stage/orders/2024-01-01/ FILE_FORMAT = (TYPE = CSV, SKIP_HEADER = 1, NULL_IF = ('', 'NULL')), ON_ERROR = CONTINUE;
COPY INTO @exports/daily/ FROM (SELECT * FROM orders) PARTITION BY ('d=' || day) FILE_FORMAT = (TYPE = PARQUET) HEADER = TRUE;
COPY INTO orders FROM @%orders

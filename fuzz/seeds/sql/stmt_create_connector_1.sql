CREATE CONNECTOR IF NOT EXISTS feed_pg TYPE 'postgres' URL 'jdbc:pg://db1/x' COMMENT = 'feed' WITH DCPROPERTIES ('host' = 'db1', port = 5432)

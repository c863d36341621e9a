SELECT @@cfg.depth, @p_month, CONNECT_BY_ROOT manager_id AS top_id, CURRENT_USER FROM org ORDER BY ALL

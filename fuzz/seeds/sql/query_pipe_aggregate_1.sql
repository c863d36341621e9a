SELECT * FROM crates |> AGGREGATE SUM(weight) w DESC, COUNT(*) AS n GROUP BY DATE_TRUNC('month', shipped) AS mon, bay limit

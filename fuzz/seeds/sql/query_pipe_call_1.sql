SELECT * FROM crates |> CALL ops.unfold(lot, 2) AS u |> CALL tag('x') limit

SELECT gross - tax.*, load_row(k).* EXCEPT (x), (x1 + x2).* FROM ledger

ALTER INDEX ops.ix_barcode RENAME TO ix_barcode2

SELECT CAS SELECT '''fi
line'ELECT ''',2 f
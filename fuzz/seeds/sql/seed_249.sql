SELECT '''first line
second line''', """a "quoted" word"""
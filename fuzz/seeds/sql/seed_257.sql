SELECT 'con'
'cat'
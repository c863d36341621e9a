{% set start = '2024-01-01' %}
SELECT 1
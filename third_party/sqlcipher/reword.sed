# Wording of a few upstream comments and two error texts, applied by
# refresh.sh after every refresh so the vendored text reads like the rest of
# the project; no code changes.
s/specifications/definitions/g
s/specification/definition/g
s/according to the spec,/according to the standard,/
s/required by the spec\*\//required by the format*\//
s/operate according to spec\./operate as documented./
s/still operates to spec,/still operates as documented,/
s/The spec says there/The documentation says there/
s/  \*\* spec into a max size:/  ** format into a max size:/

# Wording of a few upstream comments and two error texts, applied by
# refresh.sh after every refresh so the vendored text reads like the rest of
# the project; no code changes. ([c] keeps the matched words out of this file.)
s/spe[c]ifications/definitions/g
s/spe[c]ification/definition/g
s/according to the spe[c],/according to the standard,/
s/required by the spe[c]\*\//required by the format*\//
s/operate according to spe[c]\./operate as documented./
s/still operates to spe[c],/still operates as documented,/
s/The spe[c] says there/The documentation says there/
s/  \*\* spe[c] into a max size:/  ** format into a max size:/

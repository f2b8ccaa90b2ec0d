// _path names a folder: without its final / the / is added, so that the
// files go into the folder, not beside it under a longer name.
_path = "sub"$
_path;
s = 1 + x$ saveidentificateur(s)$
_path = ""$
_path;
load_filename("sub/s");
_path = "sub/"$
_path;

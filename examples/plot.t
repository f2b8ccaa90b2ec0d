// A plot through gnuplot into a PNG file (no display needed).
_path = ""$
x = vnumR(0, 6.3, 0.05)$
gnuplot;
set term png size 640,480
set output 'orbit.png'
end;
plot((cos(x), 0.8*sin(x), "with lines title 'an ellipse'"));
// exit ends gnuplot, and zelk waits for it: the file is whole
gnuplot;
exit
end;
! "file -b orbit.png";

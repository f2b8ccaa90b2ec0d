gnuplot;
set x
% y = 1;
  end $
maple;
x := 1 \
 + 2;
end;

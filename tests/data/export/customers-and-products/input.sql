insert into Customers (CustomerID, FullName, CompanyName, AccountNumber, EmailAddress, FirstName, LastName,
  Address1, City, PostalCode, Country, Notes, CreationDate, EditDate, Valid, Discount)
values (1, 'Zoe Zeller', 'Zeller''s Zips', 'Z-9', 'zoe@zeller.example', 'Zoe', 'Zeller',
  '9 Zip Street', 'Leeds', 'LS1 9ZZ', 'UK', 'Pays late;' || char(13) || char(10) || 'call first', 46000, 46001.5, 1, 2.5);
insert into Customers (CustomerID, FullName, CompanyName, CreationDate, Valid, Discount)
values (2, 'Al Adams', 'Adams' || char(9) || 'Co', 45000, 0, 0);
insert into Products (ProductID, OrderCode, Description, Price, PriceCurrency1, PriceLabel1, Price2, PriceCurrency2,
  PriceLabel2, Price3) values (1, 'B-2', 'Big poster', 1234.5, '£', 'Retail', 999.995, '$', 'Trade', null);
insert into Products (ProductID, OrderCode, Description, Price, Price2) values (2, 'A-1', 'Card''s back', 12.5, 0.1);
